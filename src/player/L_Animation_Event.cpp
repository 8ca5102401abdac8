/*
 * Raises the start event of each entry with the given name, in list order, and lets an entry ask
 * for an end event after its own delay. Playing a name again does not cancel waits already
 * running.
 */
#include "player/L_Animation_Event.h"

void L_Animation_Event::_PlayAnimasi(std::string nama) {
    for (std::size_t i = 0; i < _Animasi.size(); ++i) {
        CustomEventAnimasi& e = _Animasi[i];
        if (e.NamaFungsi != nama) continue;
        e.Eventnya.raise();
        if (e.IsAutoEndEvent) start_sequence(end_later(i));
    }
}

lp::Sequence L_Animation_Event::end_later(std::size_t entry) {
    co_await lp::wait(_Animasi[entry].TimerAktif);
    // The entry is passed as an index and checked again, since the list may have shrunk during the
    // wait.
    if (entry < _Animasi.size()) _Animasi[entry].EventEnd.raise();
}

using LA = L_Animation_Event;

LP_RECORD(LA::CustomEventAnimasi) {
    c.field<&LA::CustomEventAnimasi::NamaFungsi>("NamaFungsi");
    c.field<&LA::CustomEventAnimasi::Eventnya>("Eventnya");
    c.field<&LA::CustomEventAnimasi::IsAutoEndEvent>("IsAutoEndEvent");
    c.field<&LA::CustomEventAnimasi::TimerAktif>("TimerAktif");
    c.field<&LA::CustomEventAnimasi::EventEnd>("EventEnd");
}
LP_BEHAVIOUR(L_Animation_Event, lp::Behaviour) {
    c.field<&LA::_Animasi>("_Animasi");
    c.op<&LA::_PlayAnimasi>("_PlayAnimasi");
}
