#pragma once
// Lets behaviours keep an Ease as a scene field: files name it ("OutBack",
// "InOutQuad", ...) and an unknown name is a load error. Include it in the source
// file that registers such a field.
#include "platform/core/Reflect.h"
#include "platform/tween/Ease.h"

LP_ENUM(lp::Ease, "Linear", "InSine", "OutSine", "InOutSine", "InQuad", "OutQuad", "InOutQuad", "InCubic",
        "OutCubic", "InOutCubic", "InQuart", "OutQuart", "InOutQuart", "InQuint", "OutQuint", "InOutQuint",
        "InExpo", "OutExpo", "InOutExpo", "InCirc", "OutCirc", "InOutCirc", "InBack", "OutBack", "InOutBack",
        "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce", "InOutBounce");
