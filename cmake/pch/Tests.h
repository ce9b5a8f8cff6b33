// The test program's precompiled headers: the common ones and GoogleTest's.
#pragma once

#include "Standard.h"

#include <gtest/gtest.h>
