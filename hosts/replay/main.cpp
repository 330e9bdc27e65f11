// tavorin-replay: the replay host's command line.
#include "replay.h"

int main(int argc, char **argv) {
    return replay::main(argc, argv);
}
