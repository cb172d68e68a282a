// The image decoder process: decodes one outside image file under the memory and time limits
// its parent set, straight into the shared file it hands back. A crash, hang or runaway
// allocation of the image library ends this process alone.
#include <dlfcn.h>

#include "core/mp_imagefile.h"

// FreeImage's plugins allocate their bitmaps through these exported functions; this program
// exports its own in front of them, so that the first full bitmap of the job is laid into the
// shared file and the pixels are decoded where the parent reads them. Everything else goes to
// the library as usual.
namespace {

template <typename F>
F Library(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

FIBITMAP* FreeImage_AllocateHeaderT(BOOL header_only, FREE_IMAGE_TYPE type, int width, int height, int bpp,
                                    unsigned red_mask, unsigned green_mask, unsigned blue_mask) {
    if (!header_only) {
        if (FIBITMAP* shared = ImageFile::DecoderClaimBitmap(type, width, height, bpp, red_mask, green_mask, blue_mask))
            return shared;
    }
    using Fn = FIBITMAP* (*)(BOOL, FREE_IMAGE_TYPE, int, int, int, unsigned, unsigned, unsigned);
    static const Fn library = Library<Fn>("FreeImage_AllocateHeaderT");
    return library ? library(header_only, type, width, height, bpp, red_mask, green_mask, blue_mask) : nullptr;
}

FIBITMAP* FreeImage_AllocateHeader(BOOL header_only, int width, int height, int bpp, unsigned red_mask,
                                   unsigned green_mask, unsigned blue_mask) {
    return FreeImage_AllocateHeaderT(header_only, FIT_BITMAP, width, height, bpp, red_mask, green_mask, blue_mask);
}

FIBITMAP* FreeImage_AllocateT(FREE_IMAGE_TYPE type, int width, int height, int bpp, unsigned red_mask,
                              unsigned green_mask, unsigned blue_mask) {
    return FreeImage_AllocateHeaderT(FALSE, type, width, height, bpp, red_mask, green_mask, blue_mask);
}

FIBITMAP* FreeImage_Allocate(int width, int height, int bpp, unsigned red_mask, unsigned green_mask,
                             unsigned blue_mask) {
    return FreeImage_AllocateHeaderT(FALSE, FIT_BITMAP, width, height, bpp, red_mask, green_mask, blue_mask);
}

}  // extern "C"

int main(int argc, char** argv) { return ImageFile::DecoderMain(argc, argv); }
