// A suite started by hand rather than by ctest gets a home of its own under the temporary folder,
// as ctest gives every suite one, so that no test writes into or clears the real home's saves,
// settings and documents.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct private_home_t {
  private_home_t() {
    if (std::getenv("CORVALIS_TEST_HOME") != nullptr) return;
    std::string folder = (std::filesystem::temp_directory_path() / "corvalis-test-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
      std::perror("corvalis tests: no private home could be made");
      std::abort();
    }
    std::filesystem::create_directories(folder + "/run");
    std::filesystem::permissions(folder + "/run", std::filesystem::perms::owner_all);
    const struct {
      const char* name;
      const char* below;
    } variables[] = {{"HOME", ""},
                     {"XDG_CONFIG_HOME", "/.config"},
                     {"XDG_CACHE_HOME", "/.cache"},
                     {"XDG_DATA_HOME", "/.local/share"},
                     {"XDG_DOCUMENTS_DIR", "/Documents"},
                     {"XDG_RUNTIME_DIR", "/run"},
                     {"CORVALIS_TEST_HOME", ""}};
    for (const auto& variable : variables)
      setenv(variable.name, (folder + variable.below).c_str(), 1);
    std::fprintf(stderr, "corvalis tests: started outside ctest, home %s\n", folder.c_str());
  }
};

const private_home_t private_home;

}  // namespace
