// Test helper: saves the eight settings again and again, each round with new values, and
// prints the round's number after each whole round, until it is killed. Given a name, it
// saves instead one key of a section of that name, as one of two copies sharing the file.
//   ini_file_writer FILE [NAME]

#include "platform/core/IniFile.h"
#include "testing/IniFileRounds.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2 && argc != 3)
        return 2;
    platform::IniFile ini(QString::fromLocal8Bit(argv[1]));
    for (int round = 0;; ++round) {
        if (argc == 3)
            ini.writeInteger(copySection(QString::fromLocal8Bit(argv[2])), kCopyRoundKey, round);
        for (int k = 0; argc == 2 && k < kRoundKeys; ++k)
            ini.writeString(roundSection(k), roundKey(k), roundValue(round, k));
        std::printf("%d\n", round);
        std::fflush(stdout);
    }
}
