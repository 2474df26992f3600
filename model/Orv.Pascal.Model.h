// The Pascal code model: the element tree a conversion fills and prints.
#pragma once

#include "model/container.h"
#include "model/copertator.h"
#include "model/directives.h"
#include "model/element.h"
#include "model/identstringbuiler.h"
#include "model/linked_dictionary.h"
#include "model/routine.h"
#include "model/unit_elements.h"
#include "model/unit_printer.h"
#include "model/variable.h"
