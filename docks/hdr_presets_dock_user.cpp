// The user's own presets in the presets dock: numbering, copy, added files, delete and the
// exchange of two user presets. Every file operation is checked; a failure leaves the files and
// tiles as they were and is reported.
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <iostream>

#include "docks/hdr_preset_groupbox.h"
#include "docks/hdr_presets_dock.h"
#include "gui_dialogs.h"
#include "helper_files.h"
#include "postprocessing/pp_postprocessing.h"
#include "postprocessing/presets/pp_user_presets.h"

QString HDRPresetsDockWidget::createNewPresetFilePath() {
    return PPUserPresets::NextUserPresetPath(userSettingsPath());
}

void HDRPresetsDockWidget::reportPresetFileFailure(const QString& text) {
    std::cout << "PresetsDock: " << text.toLocal8Bit().constData() << std::endl;
    HDRMessageBox box(this, QMessageBox::Warning, tr("Voreinstellungen"), text, QString(), tr("Ok"));
    GUI::ExecMessageBox(box);
}

void HDRPresetsDockWidget::showNewUserPreset(const QString& path) {
    HDRPresetGroupBox* tile = addPresetGroupBox(path, true);
    EnableFilterButtons();
    int userIndex = -1;
    for (int i = 0; i < m_apFilterButtons.size(); ++i)
        if (m_apFilterButtons[i]->m_sKey == QLatin1String("user")) userIndex = i;
    if (!isButtonChecked(0) && !isButtonChecked(userIndex) && userIndex >= 0) {
        m_bAutoSelect = false;
        m_apFilterButtons[userIndex]->click();
        m_bAutoSelect = true;
    } else {
        relayoutPresetGroupBoxes();
    }
    tile->reloadClicked(true, false);
    scrollToEnd();
}

void HDRPresetsDockWidget::createNewPresetFromFilePath(QString FilePath) {
    if (FilePath.isEmpty() || !QFileInfo(FilePath).isFile()) {
        reportPresetFileFailure(tr("Die Voreinstellung \"%1\" existiert nicht.").arg(FilePath));
        return;
    }
    showNewUserPreset(FilePath);
}

void HDRPresetsDockWidget::copyPresetClicked(HDRPresetGroupBox* pPresetGroupBox, QString DisplayName) {
    if (!pPresetGroupBox || !pPresetGroupBox->postProcessing()) return;
    const PPUserPresets::SFileOps& ops = PPUserPresets::FileOps();
    const QString folder = userSettingsPath();
    QDir().mkpath(folder);
    const QString target = createNewPresetFilePath();
    const QString temp = folder + QStringLiteral("temp.ini");
    CPostProcessing* pp = pPresetGroupBox->postProcessing();
    // A copy is a preset of its own: a new time stamp, kept by the source in memory.
    pp->m_iTimeStamp = int(Helper::GetCurrentUtcTime());
    // The scratch file takes the name and category before it becomes the new preset, so the
    // numbered file appears only complete.
    bool written = pp->saveToFile(temp, false);
    if (written) {
        QSettings ini(temp, QSettings::IniFormat);
        ini.setValue(QStringLiteral("DisplayName"), DisplayName);
        ini.setValue(QStringLiteral("Category"), QStringLiteral("user"));
        ini.sync();
        written = ini.status() == QSettings::NoError;
    }
    if (!written || !ops.rename(temp, target)) {
        if (QFileInfo::exists(temp)) ops.remove(temp);
        reportPresetFileFailure(tr("Die Kopie der Voreinstellung konnte nicht als \"%1\" gespeichert werden.").arg(target));
        return;
    }
    showNewUserPreset(target);
}

void HDRPresetsDockWidget::deletePresetClicked(HDRPresetGroupBox* pPresetGroupBox) {
    const auto it = std::find(m_vPresetGroupBoxes.begin(), m_vPresetGroupBoxes.end(), pPresetGroupBox);
    if (it == m_vPresetGroupBoxes.end()) return;
    const bool highlighted = pPresetGroupBox->isHighlighted();
    const QString path = pPresetGroupBox->postProcessing()->filePath();
    // The tile stays while its file does.
    if (QFileInfo::exists(path) && !PPUserPresets::FileOps().remove(path)) {
        reportPresetFileFailure(tr("Die Voreinstellung \"%1\" konnte nicht gelöscht werden.").arg(path));
        return;
    }
    m_vPresetGroupBoxes.erase(it);
    m_pTileGrid->removeWidget(pPresetGroupBox);
    // The tile's own button click is still on the stack: the tile goes when it has returned.
    pPresetGroupBox->hide();
    pPresetGroupBox->deleteLater();
    EnableFilterButtons();
    int userIndex = -1;
    for (int i = 0; i < m_apFilterButtons.size(); ++i)
        if (m_apFilterButtons[i]->m_sKey == QLatin1String("user")) userIndex = i;
    const auto disabledChecked = [this](int i) {
        return i >= 0 && i < m_apFilterButtons.size() && !m_apFilterButtons[i]->isEnabled() &&
               m_apFilterButtons[i]->isChecked();
    };
    if (disabledChecked(m_iFavouritesIndex) || disabledChecked(userIndex)) {
        m_apFilterButtons[0]->click();
    } else {
        setAllVisibleStates();
        if (highlighted) selectFirstVisiblePreset();
    }
    FillFilterTagComboBoxFromPresets();
}

void HDRPresetsDockWidget::exchangeUserPresets(int index, int other) {
    HDRPresetGroupBox* a = m_vPresetGroupBoxes[(size_t)index];
    HDRPresetGroupBox* b = m_vPresetGroupBoxes[(size_t)other];
    CPostProcessing* ppA = a->postProcessing();
    CPostProcessing* ppB = b->postProcessing();
    const QString pathA = ppA->filePath(), pathB = ppB->filePath();
    // Both new contents are written completely beside their targets first; only then do they
    // replace the two files, so a failure never leaves one preset written over the other.
    const QString tempA = pathB + QStringLiteral(".move"), tempB = pathA + QStringLiteral(".move");
    const PPUserPresets::SFileOps& ops = PPUserPresets::FileOps();
    bool ok = !QFileInfo::exists(tempA) && !QFileInfo::exists(tempB) && ppA->saveToFile(tempA, false) &&
              ppB->saveToFile(tempB, false);
    if (ok) ok = ops.replace(tempA, pathB);
    if (ok && !ops.replace(tempB, pathA)) {
        // Put B's content back where it was: the first replacement wrote A's over it.
        ok = false;
        if (!ppB->saveToFile(pathB, false))
            std::cout << "PresetsDock: " << pathB.toLocal8Bit().constData() << " could not be restored" << std::endl;
    }
    if (!ok) {
        for (const QString& temp : {tempA, tempB})
            if (QFileInfo::exists(temp)) ops.remove(temp);
        reportPresetFileFailure(tr("Die Reihenfolge der Voreinstellungen konnte nicht gespeichert werden."));
        return;
    }
    ppA->setFilePath(pathB);
    ppB->setFilePath(pathA);
    std::swap(m_vPresetGroupBoxes[(size_t)index], m_vPresetGroupBoxes[(size_t)other]);
    relayoutPresetGroupBoxes();
}

void HDRPresetsDockWidget::movePresetUpClicked(HDRPresetGroupBox* pPresetGroupBox) {
    const auto it = std::find(m_vPresetGroupBoxes.begin(), m_vPresetGroupBoxes.end(), pPresetGroupBox);
    if (it == m_vPresetGroupBoxes.end()) return;
    const int i = int(it - m_vPresetGroupBoxes.begin());
    // Only user presets trade places, and only with a user preset: a system or add-on file is
    // never rewritten by a move.
    if (i == 0 || !pPresetGroupBox->m_bUser) return;
    const QString category = pPresetGroupBox->postProcessing()->category();
    bool same = false;
    for (int k = 0; k < i && !same; ++k) same = presetGroupBox(k)->postProcessing()->category() == category;
    if (!same || !presetGroupBox(i - 1)->m_bUser) return;
    exchangeUserPresets(i, i - 1);
}

void HDRPresetsDockWidget::movePresetDownClicked(HDRPresetGroupBox* pPresetGroupBox) {
    const auto it = std::find(m_vPresetGroupBoxes.begin(), m_vPresetGroupBoxes.end(), pPresetGroupBox);
    if (it == m_vPresetGroupBoxes.end()) return;
    const int i = int(it - m_vPresetGroupBoxes.begin());
    const int last = presetGroupBoxCount() - 1;
    if (i == last || !pPresetGroupBox->m_bUser) return;
    const QString category = pPresetGroupBox->postProcessing()->category();
    bool same = false;
    for (int k = i + 1; k <= last && !same; ++k) same = presetGroupBox(k)->postProcessing()->category() == category;
    if (!same || !presetGroupBox(i + 1)->m_bUser) return;
    exchangeUserPresets(i, i + 1);
}

int HDRPresetsDockWidget::checkPresetFile(const QString& path) const {
    const SPresetSources sources = currentSources();
    return PPUserPresets::ClassifyPresetFile(path, sources.systemFolder, userSettingsPath());
}
