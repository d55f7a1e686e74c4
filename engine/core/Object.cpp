#include "engine/core/Object.h"

namespace engine {
namespace {
uint64_t NextId() {
    static uint64_t next = 0;
    return ++next;
}
}  // namespace

Object::Object() : token_(std::make_shared<detail::LifeToken>()), id_(NextId()) {}
Object::Object(const Object&) : token_(std::make_shared<detail::LifeToken>()), id_(NextId()) {}
Object::~Object() {
    token_->alive = false;
    token_->freed = true;
}

}  // namespace engine
