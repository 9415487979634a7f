// The YAML layer in one include: the generic tree (node.hpp), failures and
// their texts (error.hpp), the reading engine and value readers (read.hpp),
// keyed records (record.hpp) and choices (choice.hpp).
#pragma once

#include "platform/yaml/choice.hpp"
#include "platform/yaml/error.hpp"
#include "platform/yaml/node.hpp"
#include "platform/yaml/read.hpp"
#include "platform/yaml/record.hpp"
