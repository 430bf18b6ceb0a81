// Splits a range of rows over the machine's cores. Each part must write only its own rows, so the
// result does not depend on how the work was split.
#pragma once

#include <functional>

void RunInParallel(int count, const std::function<void(int begin, int end)>& work);
