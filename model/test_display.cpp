/*
 * Rebuilds the stored position history in the frame of the snapshot, adding the step's centre back
 * to each coordinate, and takes the age of its newest point.
 */
#include "model/test_display.h"

#include "core/main_state.h"
#include "model/diffur.h"
#include "model/retardations.h"

void CopyHistoryForTest()
{
    MainState& m = Main;
    if (!RetardationTraitsOf(m.kodDX).storedHistory || m.XDX3.empty() || m.YDX3.empty() || m.ZDX3.empty()) return;
    const DynMat<double>* from[3] = {&m.XDX3, &m.YDX3, &m.ZDX3};
    DynMat<double>* to[3] = {&m.Xk, &m.Yk, &m.Zk};
    for (int c = 0; c < 3; ++c) {
        DynMat<double>& copy = *to[c];
        // Resized only when the shape differs; the loop below overwrites the old contents.
        if (copy.rows() != from[c]->rows() || copy.cols() != from[c]->cols())
            copy.redim(from[c]->rows(), from[c]->cols());
        const double centre = m.Yint[std::size_t(kStateSize + c)];  // the centre after the bodies
        for (std::size_t j = 0; j < copy.a.size(); ++j) copy.a[j] = from[c]->a[j] + centre;
    }
    m.Tr = m.Trk - m.Tshift;
}
