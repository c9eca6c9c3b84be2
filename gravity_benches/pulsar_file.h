#pragma once
// The pulsar parameter file \Dat\Pulsar<N>.dat: a caption line, a line of two blanks and seven whole
// numbers in 14-column print zones (Windows-1251, CR LF):
//   trunc(1e6 m1/Msol), trunc(1e6 m2/Msol), trunc(1e6 Eks1), trunc(1e6 AlfaP1 deg), trunc(1e6 Betta1 deg),
//   trunc(1e6 R1 thousand km) (whole metres), trunc(1e6 P0 s).
// The file carries neither the mean longitude nor the node.

#include <QString>

#include <array>
#include <cstdint>
#include <string_view>

// The values in the units of the bench window's boxes.
struct PulsarParams {
    double m1Sol = 0, m2Sol = 0, Eks1 = 0, AlfaP1 = 0, Betta1 = 0, R1 = 0, P0 = 0;
};

// The path below the program's folder for file number n.
QString PulsarPath(int16_t n);
// The name shown in messages: "\Dat\Pulsar<n>.dat".
QString PulsarShownName(int16_t n);

enum class PulsarIo { Ok, CannotOpen, ReadError, WriteError };

// Reads and checks the whole file (two text lines, then seven numbers); nothing is returned unless all
// seven were read.
PulsarIo ReadPulsarFile(int16_t n, PulsarParams& p);
// The same reading of a file's bytes already in memory (Ok or ReadError).
PulsarIo ParsePulsarFile(std::string_view bytes, PulsarParams& p);
// Writes the file through a temporary file renamed over the old one; a failure leaves the old file.
PulsarIo WritePulsarFile(int16_t n, const PulsarParams& p);
