// The media module's sound decoder: the decodeSound entry of its table (KubMedia.h says what it takes and answers).
#pragma once

#include "KubMedia.h"

int DecodeSound(const uint8_t* bytes, size_t size, uint64_t maxFrames, const KubSoundSamples* samples);
