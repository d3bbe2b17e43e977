// Test helper: saves the eight settings again and again, each round with new values, and
// prints the round's number after each whole round, until it is killed.
//   ini_file_writer FILE

#include "platform/core/IniFile.h"
#include "testing/IniFileRounds.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    platform::IniFile ini(QString::fromLocal8Bit(argv[1]));
    for (int round = 0;; ++round) {
        for (int k = 0; k < kRoundKeys; ++k)
            ini.writeString(roundSection(k), roundKey(k), roundValue(round, k));
        std::printf("%d\n", round);
        std::fflush(stdout);
    }
}
