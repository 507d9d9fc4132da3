// `pellix::CEventObj`: a marker of the guild scene that draws nothing, with a transform, flags,
// parameters and a schedule.
#pragma once

#include "guild/guild_object.h"

namespace pellix {

class CEventObj : public CObject {
 public:
  const char* ClassName() const override { return "CEventObj"; }
};

}  // namespace pellix
