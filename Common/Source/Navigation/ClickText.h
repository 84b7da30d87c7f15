// The "onclick" text of an object a click selected.
#pragma once

#include <string>

#include "QenPlyr.h"

// The model's name, then ":" and the object's metadata, or else that of its loaded file, when there is one.
std::string ClickText(const CQenPlyr& p, const kubModel& model, const kubObject& object);
