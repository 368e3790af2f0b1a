#pragma once
// The account and statement window tests drive their windows with the shared helpers.

#include "window_driving.h"
