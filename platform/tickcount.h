// The millisecond tick counter: an unsigned 32-bit count that wraps about
// every 49.7 days, so differences between two readings are taken modulo 2^32.
#pragma once

#include <cstdint>

std::uint32_t GetTickCount();
