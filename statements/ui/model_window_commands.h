#pragma once
// The commands both statement windows have on their buttons and menus, each hooked through the
// window's own `on`, which runs the handler as the window runs its handlers. Both forms carry the
// same control names.

#include <QAction>
#include <QPushButton>

namespace kontava {

template <class Window, class Form, class On> void ConnectModelCommands(Window* window, Form& ui, On on) {
    on(ui.cUusi, &QPushButton::clicked, &Window::cUusi_Click);
    on(ui.mUusi, &QAction::triggered, &Window::cUusi_Click);
    on(ui.cPoista, &QPushButton::clicked, &Window::cPoista_Click);
    on(ui.mPoista, &QAction::triggered, &Window::cPoista_Click);
    on(ui.cSelaa, &QPushButton::clicked, &Window::cSelaa_Click);
    on(ui.mSelaa, &QAction::triggered, &Window::cSelaa_Click);
    on(ui.cPeru, &QPushButton::clicked, &Window::cPeru_Click);
    on(ui.mPeru, &QAction::triggered, &Window::cPeru_Click);
    on(ui.cTulosta, &QPushButton::clicked, &Window::cTulosta_Click);
    on(ui.mTulosta, &QAction::triggered, &Window::cTulosta_Click);
    QObject::connect(ui.cSulje, &QPushButton::clicked, window, &QWidget::close);
    QObject::connect(ui.mSulje, &QAction::triggered, window, &QWidget::close);
    on(ui.cAvaaKaikki, &QPushButton::clicked, &Window::cAvaaKaikki_Click);
    on(ui.mLisaaTili, &QAction::triggered, &Window::mLisaaTili_Click);
    on(ui.cPlussaa, &QPushButton::clicked, &Window::cPlussaa_Click);
    on(ui.cMiinusta, &QPushButton::clicked, &Window::cMiinusta_Click);
    on(ui.cTyhjennaKaava, &QPushButton::clicked, &Window::cTyhjennaKaava_Click);
    on(ui.cHigherGroupOrder, &QPushButton::clicked, &Window::cHigherGroupOrder_Click);
    on(ui.cLowerGroupOrder, &QPushButton::clicked, &Window::cLowerGroupOrder_Click);
}

// The edit commands and the row panel, disabled while the model is protected.
template <class Form> void EnableModelEditControls(Form& ui, bool enabled) {
    ui.frameRivinTiedot->setEnabled(enabled);
    for (QPushButton* button : {ui.cUusi, ui.cPeru, ui.cTallenna, ui.cPoista}) {
        button->setEnabled(enabled);
    }
    for (QAction* item : {ui.mUusi, ui.mPeru, ui.mPoista, ui.mTallenna}) {
        item->setEnabled(enabled);
    }
}

} // namespace kontava
