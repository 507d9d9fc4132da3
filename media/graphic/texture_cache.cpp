// The process-wide cache of file textures: made during static initialisation, so it is registered
// with the cache registry before any texture loads, and destroyed at exit.
#include "media/graphic/texture_cache.h"

#include "media/graphic/texture_family.h"

namespace orvane::graphic {

namespace {
texture_cache_t the_texture_cache;
}  // namespace

texture_cache_t& texture_cache() { return the_texture_cache; }

}  // namespace orvane::graphic
