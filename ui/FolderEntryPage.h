// A page on which the user types a folder (edit 1015) or picks one with
// Browse (1013): the destination-folder and the Start-menu pages.
#pragma once

#include "ui/FolderBrowser.h"
#include "ui/WizardPage.h"

class FolderEntryPage : public WizardPage {
protected:
    FolderEntryPage(const wchar_t* baseName, int layout, int titleString, String& folder);

    String Typed() const;
    // Heading, buttons (Next with `nextText`, Cancel, Browse) and the folder.
    void SetFolderTexts(int headingText, int nextText);

    // After the page opens and after every change of the typed text.
    virtual void Changed() = 0;
    // How Browse opens the folder browser (its initial folder is the typed one).
    virtual FolderBrowsing Browsing() const = 0;

private:
    void Opened() override { Changed(); }
    bool Command(int id, int code) override;

    String& folder_;
};
