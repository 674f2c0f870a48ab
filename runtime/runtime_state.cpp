/*
 * Holds the one definition of the state, zeroed as static storage.
 */
#include "runtime/runtime_state.h"

RuntimeState runtimeState;
