// The folder music player's side of the menu window: the play list filled from the folder
// tree, and the list's and the Play/Stop button's clicks handed to the player.

#include "menu/MenuWindow.h"

#include "platform/core/BoundedCall.h"
#include "platform/core/FileSearch.h"
#include "platform/core/Guard.h"

#include <QPointer>

using namespace platform;

void MenuWindow::onFolderChanged()
{
    // Nothing is listed before the player is handed over: takeParts selects the tree's root
    // and lists it then.
    if (!m_parts.player)
        return;
    m_parts.player->setFolder(folderTree->selectedPath() + '/');
    const QByteArray folder = m_parts.player->folder();
    const quint64 listing = ++m_listing;
    // A folder on a file system that does not answer is listed when it does: the list stays
    // empty meanwhile, and a listing that comes after another folder was chosen is dropped.
    const std::optional<std::vector<QByteArray>> names = callWithin<std::vector<QByteArray>>(
        kFileSystemWait, [folder] { return findFiles(folder + "*.mp3"); },
        [window = QPointer<MenuWindow>(this), listing](std::vector<QByteArray> late) {
            if (window && window->m_listing == listing)
                guarded([&] { window->showTracks(late); });
        });
    if (!names) {
        playList->clear();
        m_parts.player->setListingPending(true);
        m_parts.player->listChanged();
        return;
    }
    showTracks(*names);
}

void MenuWindow::showTracks(const std::vector<QByteArray> &names)
{
    m_parts.player->setListingPending(false);
    try {
        fillList(names);
    } catch (...) {
        m_parts.player->listChanged(); // the entries that fit are listed all the same
        throw;
    }
    if (playList->count() > 0) {
        playList->setItemIndex(0);
        trackName->setCaption(playList->itemText(0));
    }
    m_parts.player->listChanged();
    m_parts.player->listingArrived();
}

void MenuWindow::listTracks(const QByteArray &folder) { fillList(findFiles(folder + "*.mp3")); }

void MenuWindow::fillList(const std::vector<QByteArray> &names)
{
    playList->clear();
    // Raises "Unable to insert a line" when the list is full; the names added so far stay and
    // none is selected.
    playList->addItems(names);
    if (playList->count() > 0)
        playList->setItemIndex(0);
}

void MenuWindow::onTrackClicked() { m_parts.player->playClickedEntry(); }
void MenuWindow::playSelectedTrack() { m_parts.player->playSelected(); }
void MenuWindow::onPlayStopClicked() { m_parts.player->toggle(); }
