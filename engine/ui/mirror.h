#pragma once
// Right-to-left rows: a row laid out for left-to-right reading is turned into its mirror image
// by flipping each direct child's horizontal anchors, pivot and position, and the horizontal
// alignment of each text on it. A row laid out by a layout group turns its group's direction
// instead, and so does a group on one of its children (a row inside the row), whose own
// children's texts turn too. Mirroring twice gives the row back.

namespace engine {

class Object;

void mirror_horizontally(Object& row);

} // namespace engine
