/*
 * Gives each object, copies included, its own life token and a rising id that starts at 1.
 */
#include "engine/core/Object.h"

#include "engine/core/EngineServices.h"

namespace engine {
namespace {
struct ObjectIds {
    uint64_t last = 0;
};
uint64_t NextId() { return ++EngineServices::Current().Get<ObjectIds>().last; }
}  // namespace

Object::Object() : token_(std::make_shared<detail::LifeToken>()), id_(NextId()) {}
Object::Object(const Object&) : token_(std::make_shared<detail::LifeToken>()), id_(NextId()) {}
Object::~Object() {
    // Handles share ownership of the token, so they can still read these flags after the object is
    // gone.
    token_->alive = false;
    token_->freed = true;
}

}  // namespace engine
