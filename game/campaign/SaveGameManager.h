#pragma once
// Owns the save folder and what it holds: settings.sav (the game-mode settings record) and the six
// slot files slot0.sav to slot5.sav, each a campaign in progress. Saving and loading run to
// completion inside the call that starts them, so the busy word stays 0 between calls.
//
// A slot is written whole and safely (temporary file, flush, rename), and settings.sav only
// after it: a crash, a kill or a full disk leaves the previous save as it was. The slot file is
// the save: it carries the description settings.sav lists for it (options, elapsed turns, time
// and actions left, endless play) with the number of the save and a check value, so a game is
// continued with the options it was saved with, and the list is mended from the slot files when
// a save was cut off before settings.sav followed or settings.sav cannot be read. A slot file is
// checked whole against the campaign built from its map before anything of it is applied; a
// missing, short or damaged one is refused with a message naming the file and the field.
#include "core/Singleton.h"
#include "core/Types.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

class ICampaignScreen;

class SaveGameManager : public Ostrel::Singleton<SaveGameManager> {
public:
    static constexpr u8 SlotCount = 6;

    SaveGameManager();
    virtual ~SaveGameManager() = default;
    bool IsBusy() const { return busy != 0; }

    // The save folder becomes "My Games/VELTRUM Orvantis/" under the documents folder (created
    // when missing; left empty when no documents folder can be found, so that names are then
    // opened as they are), the leftovers of interrupted saves are removed, then settings.sav is
    // read. The main menu calls it once per run.
    void InitSaveFolder();
    // Removes the temporary files that saves interrupted by a crash or a kill left in the save
    // folder (the saves themselves are whole: the previous file or the new one).
    void RemoveInterruptedSaves();
    // Reads settings.sav into GameModeSettings, then mends its list of slots from the slot files.
    // Never fails: a missing file is created empty. A file that cannot be read (short, foreign,
    // damaged) is renamed aside (SettingsKeptAs names it), an empty one put in its place, the
    // options keep their values and the tutorial hints are reset; the slots are then listed from
    // the slot files that are whole, and settings.sav is left for the player's next change to
    // write. A slot file whole and newer than the list (a save cut off before settings.sav was
    // written) takes its place in the list, and settings.sav is rewritten to finish that save.
    void ReadSettingsFile();
    // Rewrites settings.sav from GameModeSettings. The previous file survives a failed write;
    // false (with a message on stderr) when the file could not be written. The settings stay in
    // memory either way.
    bool WriteSettingsFile(u32 unused = 0);

    // "slot<N>.sav".
    static std::string SlotFileName(u8 slot);

    // Saves the running campaign into the slot (0..5), currentPlayerIndex being the player whose
    // turn it is: the slot becomes the current slot and its description takes the game's options
    // and header, then the slot file and settings.sav are written. False (LastError says why, also
    // on stderr) when nothing could be saved: the slot description is back to what it was and
    // both files on disk are the previous ones. When only settings.sav failed the game is saved
    // (the slot file holds it whole with its description): true, with ListNotUpdated set and
    // LastError saying so; the list on disk is mended at the next write of settings.sav or start.
    bool SaveGame(u8 slot, u8 currentPlayerIndex);
    // The last save wrote its slot file but not settings.sav.
    bool ListNotUpdated() const { return listNotUpdated_; }
    // The first phase of continuing a saved game, once the campaign's map is built: reads the
    // slot file, checks it whole, then applies the header, cities and armies (the humans through
    // the screen). False (LastError names the file and the field) when the file is missing or
    // refused; the campaign is then unchanged.
    bool LoadSlotFile(u8 slot, ICampaignScreen* screen);
    // The second phase, after the computer players' campaign set-up: their records and their
    // manager's. Nothing when no slot was loaded.
    void FinishLoad();
    // Empties the slot's description (0..5; other slots do nothing) and rewrites settings.sav; the
    // slot file stays until the next save into that slot. False when settings.sav failed.
    bool DeleteSlot(u8 slot);
    // Why the last save, load or delete failed.
    const std::string& LastError() const { return lastError_; }
    // The name under which the last reading of settings.sav kept a file it could not read, for the
    // slot page to tell the player once; empty when there is none. Taking it clears it.
    std::string TakeSettingsKeptAs();
    // The slot files the last reading found but could not list, settings.sav listing nothing for
    // them and their own description being damaged or missing ("slot1.sav, slot4.sav"), for the
    // slot page to name once; empty when there are none. Taking it clears it.
    std::string TakeUnlistedSlotFiles();

    // Every file is written through this (a whole file, safely): tests put in one that fails or
    // stops the process at a chosen file.
    using FileWriter = std::function<bool(const std::string& path, std::span<const u8> data, std::string* error)>;
    void SetFileWriter(FileWriter writer) { writer_ = std::move(writer); }

    const std::string& SaveFolderPath() const { return saveFolder_; }
    // For tests: use this folder (ending in '/') instead of the documents folder.
    void SetSaveFolder(std::string folder) { saveFolder_ = std::move(folder); }

    u32 busy = 0;

private:
    bool Fail(const std::string& message);
    // Renames an unreadable settings.sav to the first free "settings.sav.damaged[-N]".
    void KeepSettingsAside(const std::string& why);
    // Lists the whole slot files settings.sav does not list as they are; listKnown: settings.sav
    // was read, so a slot it lists as empty at the slot file's save number was emptied on purpose.
    void MendSlotList(bool listKnown);

    std::string saveFolder_;
    FileWriter writer_;
    std::string settingsKeptAs_;
    std::string unlistedSlotFiles_;
    bool listNotUpdated_ = false;
    // The slot file between the two phases of loading.
    std::vector<u8> loadedImage_;
    std::string lastError_;
};
