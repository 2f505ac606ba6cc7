/*
 * BeginFrame has an empty body here, so calling it changes nothing.
 */
#include "platform/input_state.h"

void InputState::BeginFrame() {}
