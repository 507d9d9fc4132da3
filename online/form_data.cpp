// Views of the services' form lists as POST bodies.
#include "online/form_data.h"

#include "services/online.h"

namespace online {

FormData FormDataOf(const FormList& list) {
  FormData form;
  for (const auto& [name, value] : list.texts)
    form.texts.push_back({name.c_str(), value.c_str(), 0});
  for (const auto& [name, path] : list.files) form.files.push_back({name.c_str(), path.c_str(), 0});
  return form;
}

}  // namespace online
