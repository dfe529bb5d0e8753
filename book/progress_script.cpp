/*
 * Turns the object by a fixed angle per frame, so its speed follows the frame rate.
 */
#include "book/progress_script.h"

#include "engine/core/object.h"

void ProgressScript::update() { transform().rotate({0, 0, -5}); }
