/*
 * Registers the group's alpha and two switches by name, with setters for alpha and interactable
 * but none for blocks_pointer.
 */
#include "platform/ui/CanvasGroup.h"

LP_BEHAVIOUR(lp::CanvasGroup, lp::Behaviour) {
    c.field<&lp::CanvasGroup::alpha>("alpha");
    c.field<&lp::CanvasGroup::interactable>("interactable");
    c.field<&lp::CanvasGroup::blocks_pointer>("blocks_pointer");
    c.op<&lp::CanvasGroup::set_alpha>("set_alpha");
    c.op<&lp::CanvasGroup::set_interactable>("set_interactable");
}
