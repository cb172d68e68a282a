// The image decoder process: decodes one outside image file under the memory and time limits
// its parent set, and hands the pixels back through a mapped file. A crash, hang or runaway
// allocation of the image library ends this process alone.
#include "core/mp_imagefile.h"

int main(int argc, char** argv) { return ImageFile::DecoderMain(argc, argv); }
