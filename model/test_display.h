#pragma once
// What the model's test display ("текст теста") leaves for the pair test: with the stored-history
// retardation, the copy Xk, Yk, Zk of the history XDX3 .. ZDX3 and the age Tr of its newest point, taken
// at the moment and in the frame of the snapshot that the last evaluation of the equations of motion
// left in Stat.XJ .. VZJ.
//
// Called after the centring of a step, before the model time advances: the snapshot is the state at the
// stage time Trk in the frame before the centring, while the history has already been moved into the
// frame after it (the centre subtracted is kept in Yint(66..68)). The copy therefore takes the centre
// back, and Tr = Trk - Tshift.

// Nothing is done unless the retardation keeps the stored history and the history holds points.
void CopyHistoryForTest();
