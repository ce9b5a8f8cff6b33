// The start screen's update status and the update window: the label's section, the window's texts and
// buttons by status, its drawing, its input and its per-frame step; and the options window's Updates page.

#include "gamescreen/UiUpdate.h"

#include "../ui/UiFixture.h"
#include "../updates/UpdateFixtures.h"
#include "foundation/Paths.h"
#include "ui/UiButton.h"
#include "ui/UiLayout.h"
#include "ui/UiText.h"
#include "updates/UpdaterShared.h"
#include "updates/UpdatesPage.h"

#include <gtest/gtest.h>

#include <map>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

// A snapshot with every figure filled in, so that a test needs to vary the status alone. 88080384
// bytes are 84 * 1048576, the total is 128 * 1048576 and the rate is 6.2 * 1048576 per second,
// which gives the round MB figures in the expected texts.
Updater::Snapshot example(int status) {
    Updater::Snapshot s;
    s.status = status;
    s.offer.version = "2099.1.1";
    s.bytesDone = 88080384;
    s.bytesTotal = 134217728;
    s.rate = 6501171.2;
    s.secondsLeft = 7.0;
    s.statusText = "The updater's own text.";
    return s;
}

// Null when the element has another type. The tests dereference the result directly, so the id
// must name a text in the window.
UiText* text(UiUpdate& u, int id) {
    return dynamic_cast<UiText*>(u.window->findElement(id));
}
UiButton* button(UiUpdate& u, int id) {
    return dynamic_cast<UiButton*>(u.window->findElement(id));
}

TEST(UiUpdateStatus, TheLabelSectionCopiesTheVersionLabel) {
    // Without a version label there is nothing to copy, and the text comes back unchanged.
    EXPECT_EQ(UiUpdate::addStatusSections("[layoutinfo]\r\nid=1\r\n[other]\r\nx=1\r\n"),
              "[layoutinfo]\r\nid=1\r\n[other]\r\nx=1\r\n");
    // The keys are written with odd spacing, a tab and mixed case, and one line has no equals
    // sign, to show how loosely the section is matched and how literally the rest is copied.
    const std::string base = "[LayoutInfo]\r\nid=7100\r\n"
                             "[Version_Label]\r\ntype=UIText\r\nid = 7119\r\ntextid=1526\r\n X\t=600\r\n y =580\r\n"
                             "justify=right\r\nDX=200\r\nfont=7100\r\nforecolor=255\r\nnote\r\n"
                             "[Next]\r\nid=3\r\n";
    // The new section goes to the very end, after [Next], and not next to the label. The copy
    // drops id, textid, x, justify and dx however they are spelled and adds its own values for
    // them; other lines such as " y =580" and "note" are kept as they stand. The line break put
    // before the section also ends a last line that had none, as the next case shows.
    EXPECT_EQ(UiUpdate::addStatusSections(base),
              base + "\r\n[Update_Status]\r\ntype=UIText\r\n y =580\r\nfont=7100\r\nforecolor=255\r\nnote\r\n"
                     "id=7120\r\ntextid=0\r\nx=18\r\njustify=left\r\ndx=342\r\n\r\n");
    // The last section of a text with line feeds only.
    EXPECT_EQ(UiUpdate::addStatusSections("[version_label]\nid=7119\ny=bottom"),
              "[version_label]\nid=7119\ny=bottom\r\n[Update_Status]\r\ny=bottom\r\n"
              "id=7120\r\ntextid=0\r\nx=18\r\njustify=left\r\ndx=342\r\n\r\n");
}

TEST(UiUpdateStatus, LabelsAndSizes) {
    // 10 and -1 lie outside the known statuses 0 to 9 and fall back to the label of status 0.
    const std::map<int, std::string> labels = {
        {0, "Check for Updates"},       {1, "Update skipped"},     {2, "Checking for Updates"},
        {3, "Update available"},        {4, "Downloading update"}, {5, "Verifying download"},
        {6, "Ready to update"},         {7, "Updating"},           {8, "All updated"},
        {9, "Update could not finish"}, {10, "Check for Updates"}, {-1, "Check for Updates"}};
    for (const auto& [status, label] : labels)
        EXPECT_EQ(UiUpdate::statusLabel(status), label) << status;
    // Below 1048576 bytes the size is whole KB rounded down, so 1023 bytes give 0 KB and 1048575
    // give 1023 KB. From there on it is MB with one rounded decimal: 6501171 / 1048576 is just
    // under 6.2 and shows as 6.2.
    const std::map<uint64_t, std::string> sizes = {
        {0, "0 KB"},           {1023, "0 KB"},      {1048575, "1023 KB"},   {1048576, "1.0 MB"},
        {88080384, "84.0 MB"}, {6501171, "6.2 MB"}, {134217728, "128.0 MB"}};
    for (const auto& [bytes, size] : sizes)
        EXPECT_EQ(UiUpdate::sizeText(bytes), size) << bytes;
}

TEST(UiUpdateWindow, TextsAndTheMainButtonFollowTheStatus) {
    uitest::Ui ui(800, 600);
    UiUpdate update(&ui.resources);
    EXPECT_EQ(text(update, 12101)->getText(), "KX1 Engine Update");
    // Statuses 0, 1, 2 and 9 pass on the updater's own text, 4 is put together from the snapshot's
    // figures, and the others have fixed wording. The button is disabled in the busy statuses 2,
    // 4, 5 and 7, which keep the caption "Check now"; 3 and 6 turn it into "Update now".
    struct Case {
        int status;
        const char* detail;
        bool enabled;
        const char* caption;
    } cases[] = {
        {0, "The updater's own text.", true, "Check now"},
        {1, "The updater's own text.", true, "Check now"},
        {2, "The updater's own text.", false, "Check now"},
        {3,
         "Update now downloads, verifies and installs this update, then reopens the game. Your saved zoos and settings "
         "are kept.",
         true, "Update now"},
        {4, "84.0 MB / 128.0 MB   6.2 MB/s\nAbout 7 seconds left", false, "Check now"},
        {5, "Checking the installer signature, size and file integrity.", false, "Check now"},
        {6, "The download is verified. Choose Update now to install and restart.", true, "Update now"},
        {7, "The updater stays visible while the game closes, installs and reopens.", false, "Check now"},
        {8, "You have the latest version.", true, "Check now"},
        {9, "The updater's own text.", true, "Check now"},
    };
    for (const Case& c : cases) {
        update.example = example(c.status);
        update.refreshWindow();
        EXPECT_EQ(text(update, 12104)->getText(), c.detail) << c.status;
        EXPECT_EQ(!button(update, 12106)->isDisabled(), c.enabled) << c.status;
        EXPECT_EQ(button(update, 12106)->caption, c.caption) << c.status;
        EXPECT_EQ(button(update, 12105)->caption, "Later");
        EXPECT_EQ(text(update, 12103)->getText(), std::string(Updater::version()) + " -> 2099.1.1");
    }
    update.example = example(6);
    // A pending automatic install changes the sentence for status 6, since the player has nothing
    // left to choose.
    update.autoInstall = true;
    update.refreshWindow();
    EXPECT_EQ(text(update, 12104)->getText(),
              "The download is verified. Starting the updater to install and reopen the game...");
    // A message outranks the status text, even with the automatic install still pending.
    update.message = "It failed.";
    update.refreshWindow();
    EXPECT_EQ(text(update, 12104)->getText(), "It failed.");

    // Without a rate or a time left the download's detail is the sizes alone.
    Updater::Snapshot plain = example(4);
    // A rate of 0 and a time of -1 stand for unknown; each drops its own part of the detail,
    // including the line break before the time.
    plain.rate = 0;
    plain.secondsLeft = -1;
    // Cleared first, because a message left over from the step above would still replace the
    // detail.
    update.message.clear();
    update.example = plain;
    update.refreshWindow();
    EXPECT_EQ(text(update, 12104)->getText(), "84.0 MB / 128.0 MB");
    // With no offered version the arrow goes too, and the line is the running version alone.
    plain.offer.version.clear();
    update.example = plain;
    update.refreshWindow();
    EXPECT_EQ(text(update, 12103)->getText(), Updater::version());
}

TEST(UiUpdateWindow, BusyStatusesCountTheirDots) {
    uitest::Ui ui(800, 600);
    UiUpdate update(&ui.resources);
    update.example = example(2);
    // The dots advance with the clock in steps of 400 ms. Step 6 shows two and step 7 shows three,
    // as the step modulo 4 gives: 6 % 4 = 2 and 7 % 4 = 3.
    uitest::FakeDevice::now = 400 * 6;
    update.refreshWindow();
    EXPECT_EQ(text(update, 12102)->getText(), "Checking for Updates..");
    uitest::FakeDevice::now = 400 * 7;
    update.refreshWindow();
    EXPECT_EQ(text(update, 12102)->getText(), "Checking for Updates...");
    // The clock still stands at step 7, so the missing dots come from the status, which is not a
    // busy one.
    update.example = example(3);
    update.refreshWindow();
    EXPECT_EQ(text(update, 12102)->getText(), "Update available");
}

TEST(UiUpdateWindow, TheWindowAndItsProgressAreDrawnInPlace) {
    uitest::Ui ui(800, 600);
    UiUpdate update(&ui.resources);
    // The copied section keeps y=570 and dy=20 from the version label and gets x=18 and dx=342,
    // the numbers expected of the label once it is drawn.
    const std::string start = UiUpdate::addStatusSections(
        "[version_label]\r\ntype=UIText\r\nid=7119\r\nx=600\r\ny=570\r\ndx=190\r\ndy=20\r\n");
    UiLayout layout(new IniReader(start.data(), start.size()), &ui.resources);
    update.example = example(4);
    update.open = true;
    // The texts are set before anything is drawn: refreshWindow fills the window and refreshStatus
    // fills the label in the start screen's layout.
    update.refreshWindow();
    update.refreshStatus(&layout);
    EXPECT_EQ(dynamic_cast<UiText*>(layout.findElement(7120))->getText(), "Downloading update");
    SDL_Rect all{0, 0, 800, 600};
    layout.draw(ui.renderer(), &all);
    // Drawing also records where the label stands, which input() later uses to recognise a click
    // on it.
    update.draw(ui.renderer(), &layout);
    EXPECT_EQ(update.labelX, 18);
    EXPECT_EQ(update.labelY, 570);
    EXPECT_EQ(update.labelW, 342);

    std::vector<uint32_t> p = ui.canvas.pixels();
    // Pixels lie row by row, 800 to a row. The mask drops the top byte, so only the colour is
    // compared.
    auto at = [&](int x, int y) { return p[static_cast<size_t>(y) * 800 + x] & 0xFFFFFF; };
    EXPECT_EQ(at(560, 300), 0x253a2cu); // the window's fill
    EXPECT_EQ(at(230, 300), 0x85935du); // its outline
    EXPECT_EQ(at(400, 224), 0x85935du); // the line under the title
    EXPECT_EQ(at(250, 288), 0xedda96u); // the bar: 84 of 128 MB of the 308-pixel track
    // The track starts at x = 246 and 308 * 84 / 128 is about 202, so offset 201 is still filled
    // and 203 is not. The pixel at the boundary is left out because it depends on rounding.
    EXPECT_EQ(at(246 + 201, 288), 0xedda96u);
    EXPECT_EQ(at(246 + 203, 288), 0x42563au); // the track beyond it
    // Counts pixels of the ring's exact colour in a 13 by 13 square and asks for more than ten, so
    // the test does not depend on how the curve is rasterised.
    int ring = 0;                             // the ring left of the label, around (7, 580)
    for (int y = 574; y <= 586; ++y)
        for (int x = 1; x <= 13; ++x)
            ring += at(x, y) == 0xffe4adu ? 1 : 0;
    EXPECT_GT(ring, 10);
    // The detail's second line is drawn under the first.
    UiText* detail = text(update, 12104);
    EXPECT_GT(detail->textBounds.h, 2 * 10);

    // Closed: the ring only.
    update.open = false;
    // The canvas keeps what was drawn before, so it is cleared to let the missing window show as
    // 0. The pixels must then be fetched again; the lambda refers to p and sees the new ones.
    ui.canvas.clear();
    update.draw(ui.renderer(), &layout);
    p = ui.canvas.pixels();
    EXPECT_EQ(at(560, 300), 0u);
}

TEST(UiUpdateWindow, EscapeClosesAndAClickOnTheLabelOpens) {
    uitest::Ui ui(800, 600);
    UiUpdate update(&ui.resources);
    update.example = example(3);
    // The point lies in the label's rectangle as set below, which spans x 18 to 360 and y 570 to
    // 590.
    std::vector<Input> click{uitest::press(20, 575)};
    EXPECT_FALSE(update.input(click, true)); // the label has not been drawn yet
    update.labelX = 18;
    update.labelY = 570;
    update.labelW = 342;
    update.labelH = 20;
    // The rectangle is known now, but with false as the second argument the same click is not
    // taken.
    EXPECT_FALSE(update.input(click, false));
    // The miss at (5, 5) must not end the search: the second press of the same batch still opens
    // the window.
    std::vector<Input> elsewhere{uitest::press(5, 5), uitest::press(20, 575)};
    EXPECT_TRUE(update.input(elsewhere, true));
    EXPECT_TRUE(update.open);

    update.autoInstall = true;
    update.installAt = 1234;
    // Escape decides the batch: the click on the label after it does not reopen the window.
    // Closing also withdraws the pending install, and installAt returns to 0, which means that
    // none is scheduled.
    std::vector<Input> keys{uitest::keyPress(13), uitest::escape(), uitest::press(20, 575)};
    EXPECT_TRUE(update.input(keys, true));
    EXPECT_FALSE(update.open);
    EXPECT_FALSE(update.autoInstall);
    EXPECT_EQ(update.installAt, 0u);
}

// The window over the real updater state, in an installed copy.
class UiUpdateActions : public updatetest::UpdaterTest {
protected:
    void SetUp() override {
        UpdaterTest::SetUp();
        // The feed is a closed local port, so a real check ends in a failure without needing a
        // network. The helper path below names a file that this fixture does not create.
        useFeed("http://127.0.0.1:9/");
        Updater::environment().helperSource = dir / "no-helper";
    }
    // Puts the updater straight into a status without running its worker. The lock is needed
    // because the worker uses the same shared state. The installer's path is only named here and
    // no file is written, which the failing install below relies on.
    void state(int status, bool offer, bool ready = false) {
        Updater::Shared& s = Updater::shared();
        std::lock_guard<std::mutex> lock(s.lock);
        s.status = status;
        s.hasOffer = offer;
        s.offer.version = "2099.1.1";
        s.offer.size = "5";
        s.ready = ready;
        s.installerPath = Updater::updatesFolder() / "KX1-Engine-Setup-2099.1.1.exe";
    }
    // Copies the flag out under the lock, so the caller never reads it while the worker may be
    // writing.
    bool manualCheck() {
        std::lock_guard<std::mutex> lock(Updater::shared().lock);
        return Updater::shared().manualCheck;
    }
    // Declared before the window, which is built from its resources; members are also destroyed in
    // reverse order, so the resources outlast the window.
    uitest::Ui ui{800, 600};
    UiUpdate update{&ui.resources};
};

TEST_F(UiUpdateActions, TheKeyboardActsOnlyWhileTheMainButtonIsEnabled) {
    for (int status : {Updater::Checking, Updater::Downloading, Updater::Verifying, Updater::Updating}) {
        state(status, true);
        update.open = true;
        // The button's enabled state is set by this refresh, so it has to follow each change of
        // status before keys are sent.
        update.refreshWindow();
        // Both keys trigger the main button, as the steps further down show one at a time.
        std::vector<Input> keys{uitest::keyPress(13), uitest::keyPress(0x40000058)};
        // The keys count as taken although they start nothing: neither a check is requested nor
        // the status changed.
        EXPECT_TRUE(update.input(keys, true));
        EXPECT_FALSE(manualCheck()) << status;
        EXPECT_EQ(Updater::status(), status);
    }
    // Update now at status 3 queues the download and then installs by itself.
    state(Updater::Available, true);
    update.refreshWindow();
    std::vector<Input> enter{uitest::keyPress(0x40000058)};
    update.input(enter, true);
    // The status changes within the input call itself, so no waiting is needed here.
    EXPECT_EQ(Updater::status(), Updater::Downloading);
    EXPECT_TRUE(update.autoInstall);
    // Check now at status 1 asks the worker.
    state(Updater::Skipped, false);
    update.refreshWindow();
    std::vector<Input> ret{uitest::keyPress(13)};
    update.input(ret, true);
    // The check runs on the worker's thread, so its outcome is waited for and not compared at
    // once.
    EXPECT_TRUE(waitForStatus(Updater::Failed)); // the check ran, against a closed port
}

TEST_F(UiUpdateActions, AnOfferOpensTheWindowOnceAndTheInstallFollowsTheDownload) {
    state(Updater::Available, true);
    update.openWindow();
    EXPECT_TRUE(update.open);
    update.dismiss(); // Later
    // The offer was shown once and dismissed, so the same offer does not open the window a second
    // time.
    update.openWindow();
    EXPECT_FALSE(update.open);

    // The download became ready: the install starts 300 ms later, unless the window was closed.
    update.autoInstall = true;
    state(Updater::Ready, true, true);
    uitest::FakeDevice::now = 5000;
    update.openWindow();
    // The step that first sees the ready download schedules the install: 5000 + 300 = 5300.
    EXPECT_EQ(update.installAt, 5300u);
    // The clock has not moved, so this step finds the install not yet due and leaves it pending.
    update.openWindow();
    EXPECT_TRUE(update.autoInstall);
    update.dismiss();
    EXPECT_EQ(update.installAt, 0u);
    // Well past 5300, yet no message appears: dismissing cancelled the install rather than
    // delaying it.
    uitest::FakeDevice::now = 6000;
    update.openWindow();
    EXPECT_TRUE(update.message.empty());

    // Armed again at 6000, the install is due at 6300, and the step at exactly 6300 already runs
    // it. No installer file was written by state(), so the check before running fails. The flag is
    // cleared, which keeps the next frame from trying again.
    update.autoInstall = true;
    update.openWindow();
    uitest::FakeDevice::now = 6300;
    update.openWindow();
    EXPECT_FALSE(update.autoInstall);
    EXPECT_TRUE(update.open); // to show the failure
    EXPECT_EQ(update.message, "The update no longer matches its signed size and SHA-512. It was not run.");
    EXPECT_EQ(text(update, 12104)->getText(), update.message);

    // A failed download cancels the automatic install.
    update.autoInstall = true;
    // A failure ends the wait for a ready download; a later one would have to be requested anew.
    state(Updater::Failed, true);
    update.openWindow();
    EXPECT_FALSE(update.autoInstall);
}

// Without a network the check fails at every start: the label and the window say that updates could not be
// checked, as the updater's text does; "Update could not finish" is kept for an update that failed.
TEST_F(UiUpdateActions, ACheckThatReachesNoFeedIsNoUpdateThatFailed) {
    const std::string start = UiUpdate::addStatusSections("[version_label]\r\ntype=UIText\r\nid=7119\r\n");
    UiLayout layout(new IniReader(start.data(), start.size()), &ui.resources);
    auto label = [&] {
        update.refreshStatus(&layout);
        return dynamic_cast<UiText*>(layout.findElement(7120))->getText();
    };
    // Called directly and not through the worker, so the failure is in place when the label is
    // read.
    EXPECT_FALSE(Updater::check());
    // A failed check and a failed download share the status Failed. The label therefore depends on
    // more than the status number, and both wordings are checked in this test.
    EXPECT_EQ(label(), "Could not check for updates");
    update.refreshWindow();
    EXPECT_EQ(text(update, 12102)->getText(), "Could not check for updates");
    EXPECT_EQ(text(update, 12104)->getText(), "Could not check for updates. Check your connection and try again.");
    EXPECT_EQ(button(update, 12106)->caption, "Check now");
    EXPECT_FALSE(button(update, 12106)->isDisabled());

    // The download of an offer that the closed port never sends.
    state(Updater::Available, true);
    {
        std::lock_guard<std::mutex> lock(Updater::shared().lock);
        // state() leaves the path and the address of the offer alone, so they are filled in here.
        // The lock is released at the end of the block, before download() works on the same state.
        Updater::shared().offer.path = "KX1-Engine-Setup-2099.1.1.exe";
        Updater::shared().offer.url = "http://127.0.0.1:9/KX1-Engine-Setup-2099.1.1.exe";
    }
    EXPECT_FALSE(Updater::download());
    ASSERT_EQ(Updater::status(), Updater::Failed);
    EXPECT_EQ(label(), "Update could not finish");
    update.refreshWindow();
    EXPECT_EQ(text(update, 12102)->getText(), "Update could not finish");
    // For a failed download the detail is whatever text the updater stored, so it is compared with
    // that and not with a fixed sentence.
    EXPECT_EQ(text(update, 12104)->getText(), Updater::statusText());
}

TEST(UpdatesPage, TheSwitchSlotIsCountedAmongThePagesSwitches) {
    // The lookup tells which page a switch belongs to. The slot is the place of "updatechecks"
    // among the switches of page 10: it is 0 when alone, 1 when "hotkeys" stands before it, and -1
    // when the page does not hold it.
    auto pageOf = [](const std::string& name) { return name == "updatechecks" ? 10 : 7; };
    EXPECT_EQ(UpdatesPage::updateChecksSlot(pageOf), 0);
    EXPECT_EQ(UpdatesPage::updateChecksSlot(
                  [](const std::string& n) { return n == "hotkeys" || n == "updatechecks" ? 10 : 7; }),
              1);
    EXPECT_EQ(UpdatesPage::updateChecksSlot([](const std::string&) { return 7; }), -1);
}

class UpdatesPageView : public updatetest::UpdaterTest {
protected:
    // storeStatus receives the shared state while the lock is held here, and sets the text along
    // with the status, which the page shows after a failure.
    void state(int status, const std::string& text) {
        std::lock_guard<std::mutex> lock(Updater::shared().lock);
        Updater::storeStatus(Updater::shared(), status, text);
    }
};

TEST_F(UpdatesPageView, TheLineAndTheButtonFollowTheUpdater) {
    // The busy statuses disable the button wherever the page is opened. Available and Ready do so
    // only from within a game, where the line also gets a second sentence about the main menu.
    struct Case {
        int status;
        bool fromGame;
        const char* line;
        const char* caption;
        bool disabled;
    } cases[] = {
        {Updater::Downloading, false, "Downloading update", "Check now", true},
        {Updater::Ready, false, "Ready to update", "Review update", false},
        {Updater::Ready, true, "Ready to update\nReturn to the main menu to review and install this update.",
         "Review update", true},
        {Updater::Available, true, "Update available\nReturn to the main menu to review and install this update.",
         "Review update", true},
        {Updater::Failed, true, "Could not check.", "Check now", false},
        {Updater::Checking, false, "Checking for Updates", "Check now", true},
        {Updater::UpToDate, true, "All updated", "Check now", false},
    };
    for (const Case& c : cases) {
        // The failed case stores a text unlike its status label, which shows that the page then
        // quotes the updater.
        state(c.status, c.line == std::string("Could not check.") ? c.line : UiUpdate::statusLabel(c.status));
        UpdatesPage::View v = UpdatesPage::current(c.fromGame);
        EXPECT_EQ(v.line, c.line) << c.status;
        EXPECT_EQ(v.lineHelp, v.line);
        EXPECT_EQ(v.buttonCaption, c.caption) << c.status;
        EXPECT_EQ(v.buttonDisabled, c.disabled) << c.status << c.fromGame;
        EXPECT_FALSE(v.buttonHidden);
        EXPECT_EQ(v.switchHelp, "Check for a new version whenever this installed copy starts. Turn this off to use "
                                "Check now only. A downloaded update is installed only when you choose to update.");
    }

    // Shown on the window's layout.
    uitest::Ui ui(800, 600);
    const std::string page = "[status]\r\ntype=UIText\r\nid=19213\r\n[check]\r\ntype=UIButton\r\nid=19212\r\n";
    UiLayout layout(new IniReader(page.data(), page.size()), &ui.resources);
    std::map<int, std::string> help;
    std::vector<int> hiddenIds;
    // Starts as true, so the false expected below must have come from the callback.
    bool hidden = true;
    state(Updater::Ready, "Ready to update");
    UpdatesPage::show(
        &layout, 0, UpdatesPage::current(true), [&](int id, const std::string& t) { help[id] = t; },
        [&](const std::vector<int>& ids, bool h) {
            hiddenIds = ids;
            hidden = h;
        });
    EXPECT_EQ(dynamic_cast<UiText*>(layout.findElement(19213))->getText(),
              "Ready to update\nReturn to the main menu to review and install this update.");
    auto* check = dynamic_cast<UiButton*>(layout.findElement(19212));
    EXPECT_EQ(check->caption, "Review update");
    EXPECT_TRUE(check->isDisabled());
    EXPECT_EQ(hiddenIds, std::vector<int>{19212});
    EXPECT_FALSE(hidden);
    // For slot 0 the same help is registered under 19600 and 19800; the third entry is separate.
    EXPECT_EQ(help.size(), 3u);
    EXPECT_EQ(help[19600], help[19800]);
    help.clear();
    // A slot of -1 means that the page has no such switch, and then no help is registered for any
    // id.
    UpdatesPage::show(
        &layout, -1, UpdatesPage::current(true), [&](int id, const std::string& t) { help[id] = t; },
        [&](const std::vector<int>&, bool) {});
    EXPECT_TRUE(help.empty());
}

TEST(UpdatesPortable, APortableCopyOffersNoUpdates) {
    // The updater's state is shared by the whole process, so it is cleared both before and after
    // this test.
    Updater::reset();
    testkit::TempDir dir;
    fs::create_directories(dir / "game");
    testkit::writeFile(dir / "game" / "animals.kxd", "x");
    testkit::writeFile(dir / "game" / "ui.kxd", "x");
    // Destroyed before the temporary folder, since locals go in reverse order; the working
    // directory is thus no longer held by this guard when the folder goes.
    testkit::ScopedCwd cwd(dir / "game");
    testkit::ScopedEnv config("KX1_CONFIG_PATH", (dir / "zoo.ini").string());
    ASSERT_TRUE(Paths::init());
    ASSERT_TRUE(Paths::portable());
    // Run as at a normal start. In a portable copy it leaves a reason instead of a result, which
    // the page and the window quote below.
    Updater::startCheck();

    UpdatesPage::View v = UpdatesPage::current(false);
    EXPECT_EQ(v.line, "Updates aren't available in this copy.");
    EXPECT_EQ(v.lineHelp, "This copy doesn't update itself (none in a portable copy).");
    EXPECT_TRUE(v.buttonHidden);
    EXPECT_EQ(v.switchHelp, "This copy doesn't update itself (none in a portable copy). The Game Build zip, a "
                            "checkout, a test release and the Lab's Play don't: get the new version from the releases, "
                            "or install the game with its setup.exe.");

    uitest::Ui ui(800, 600);
    UiUpdate update(&ui.resources);
    update.refreshWindow();
    // The window only disables the button that the options page hides.
    EXPECT_TRUE(button(update, 12106)->isDisabled());
    EXPECT_EQ(text(update, 12104)->getText(), "none in a portable copy");
    Updater::reset();
}

} // namespace

} // namespace kx1
