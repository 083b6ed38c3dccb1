#pragma once

// The origin mark of the shared filter record lives with the record itself.
#include "shell/services/Tessar.h"
