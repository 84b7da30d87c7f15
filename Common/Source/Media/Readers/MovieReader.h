// The media module's movie reader: the readMovie entry of its table (KubMedia.h says what it takes and answers).
#pragma once

#include "KubMedia.h"

int ReadMovie(const uint8_t* bytes, size_t size, int64_t maxFramePixels, const KubMovieFrames* frames);
