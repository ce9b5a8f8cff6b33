#pragma once

namespace kx1 {

// The marine shows of a zoo. This first form has no show tanks.

struct Shows {
    // Show timing, lengths, trick and show ratings and admission; the World sets the defaults before shows.cfg.
    int continuousShowInterval = 0;
    int frequentShowInterval = 0;
    int infrequentShowInterval = 0;
    int returnToKeeperThreshold = 0;
    int maxLength = 0;
    int minIdealLength = 0;
    int maxIdealLength = 0;
    int badTrick = 0;
    int goodTrick = 0;
    int greatTrick = 0;
    int badShow = 0;
    int goodShow = 0;
    int greatShow = 0;
    double defaultShowAdmission = 0;
    double minShowAdmission = 0;
    double maxShowAdmission = 0;
    double showAdmissionIncrement = 0;
    int maxDistToGoToShow = 0;

    // Moves each show tank's month counters to last month.
    void newMonth() {}
};

} // namespace kx1
