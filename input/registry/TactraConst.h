#pragma once

namespace game {

class TactraConst {};

}  // namespace game
