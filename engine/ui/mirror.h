#pragma once
// Right-to-left rows: a row laid out for left-to-right reading is turned into its mirror image
// by flipping each direct child's horizontal anchors, pivot and position, and the horizontal
// alignment of each text on it. Mirroring twice gives the row back.

namespace engine {

class Object;

void mirror_horizontally(Object& row);

} // namespace engine
