// Reading a text through a chain of page-object properties ("location" then "href"), releasing every value read.
#pragma once

#include "KubNPAPI.h"

#include <initializer_list>
#include <string>

// Follows names from object (each but the last must give an object) and stores the last one's string in value.
// False, value untouched, when a step fails or the last value is not a string. object stays the caller's.
bool ReadStringPath(NPP npp, NPObject* object, std::initializer_list<const char*> names, std::string& value);
