// The user's texture slots 800..863 and the texture database file (".tdb"): the slot count 64
// (signed 32-bit, little-endian), one presence byte per slot, then the pixel block of every
// present slot in slot order.
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include "app/progress.h"
#include "core/mp_buffers.h"
#include "hdr_main_window.h"

namespace {

constexpr int kFirstUserTexture = 800;
constexpr int kUserTextureCount = 64;
constexpr qint64 kTextureBlockBytes = 3145728;

bool IsUserTextureSlot(int slot) { return slot >= kFirstUserTexture && slot < kFirstUserTexture + kUserTextureCount; }

// The engine's pixels of a slot when they form one database block; null otherwise.
const char* TextureBlock(int slot) {
    const void* pixels = MP_GetTexturePixels(slot);
    if (!pixels) return nullptr;
    const qint64 bytes =
        qint64(MP_GetTextureWidth(slot)) * MP_GetTextureHeight(slot) * MP_GetTextureBytesPerPixel(slot);
    return bytes == kTextureBlockBytes ? static_cast<const char*>(pixels) : nullptr;
}

}  // namespace

QString HDRMainWindow::userTextureFile(int slot) const {
    return m_sUserSettingsPath + "textures/" + QString::asprintf("lum_sp_%03d.dat", slot - kFirstUserTexture);
}

bool HDRMainWindow::userTextureExists(int slot) const {
    return IsUserTextureSlot(slot) && QFile::exists(userTextureFile(slot));
}

int HDRMainWindow::removeUserTexture(int slot) const {
    if (!IsUserTextureSlot(slot)) return -10;
    QFile::remove(userTextureFile(slot));
    return 0;
}

void HDRMainWindow::removeAllUserTextures() const {
    for (int slot = kFirstUserTexture; slot < kFirstUserTexture + kUserTextureCount; ++slot) removeUserTexture(slot);
}

int HDRMainWindow::writeTextureDatabase(const QString& path) const {
    if (path.isEmpty()) return -8;
    HDRProgressThread progress(1, 0);
    BeginProgressStep(29, false);
    SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Texturdatenbank speichern"));
    // Written beside the target and renamed over it only when complete.
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) {
        char header[4 + kUserTextureCount];
        const qint32 count = kUserTextureCount;
        for (int i = 0; i < 4; ++i) header[i] = char((count >> (8 * i)) & 0xFF);
        const char* blocks[kUserTextureCount];
        for (int i = 0; i < kUserTextureCount; ++i) {
            const int slot = kFirstUserTexture + i;
            blocks[i] = userTextureExists(slot) ? TextureBlock(slot) : nullptr;
            header[4 + i] = blocks[i] ? 1 : 0;
        }
        ok = file.write(header, sizeof header) == qint64(sizeof header);
        for (int i = 0; i < kUserTextureCount && ok; ++i) {
            if (blocks[i]) ok = file.write(blocks[i], kTextureBlockBytes) == kTextureBlockBytes;
            SendProgressMessage(29, QString(), 0, float(i + 1) / float(kUserTextureCount));
        }
        ok = ok && file.commit();
        if (!ok) file.cancelWriting();
    }
    SendProgressMessage(29, QString(), 0, 1.0f);
    FinishProgress();
    return ok ? 0 : kTextureDatabaseError;
}
