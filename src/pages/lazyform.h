#pragma once

#include "entryfield.h"

#include <QLayout>
#include <QSize>
#include <QWidget>

// Sets up a page's form the first time the page is needed (shown or
// reloaded) rather than when it is built: the main window builds all its
// pages at start-up, and a hidden page's many strips or crosspoints would
// cost their construction and the polish of their style sheets every time.
// False when the form was set up already.
template<typename Form, typename Page>
bool setUpFormLazily(Form *&ui, Page *page)
{
    if (ui)
        return false;
    // The form would give the page its designed size in place of the
    // one its layout gave it.
    const QSize size = page->size();
    ui = new Form;
    ui->setupUi(page);
    EntryField::bindNamedSlots(page);
    // A page built with the window is polished again when the window takes
    // it in. A form set up later misses that, and widgets that measured
    // themselves before their own style sheets applied keep those measures
    // (a group box its title frame): the page's sheet set again repolishes.
    if (!page->styleSheet().isEmpty())
        page->setStyleSheet(page->styleSheet());
    page->resize(size);
    // Children made while the page is on show are not shown with it, nor
    // laid out before the next turn of the event loop.
    if (page->isVisible()) {
        for (QWidget *child : page->template findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide))
                child->show();
        }
        if (QLayout *layout = page->layout())
            layout->activate();
    }
    return true;
}
