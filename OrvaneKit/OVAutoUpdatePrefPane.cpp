#include "OrvaneKit/OVAutoUpdatePrefPane.h"

#include "OrvaneKit/OVAutoUpdate.h"
#include "OrvaneKit/OrvActions.h"
#include "OrvaneKit/OrvFrameworkBundle.h"
#include "Platform/Core/Format.h"
#include "OrvaneKit/OrvDefaults.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Graphics/Image.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/TextField.h"

#include <QtCore/QLocale>
#include <QtCore/QTimeZone>

static void setupAutoUpdatePane(fw::Class& c)
{
    auto action = [&c](const char* name, void (OVAutoUpdatePrefPane::*fn)(fw::Object*)) { OrvAddAction(c, name, fn); };
    action("checkForUpdatesClicked:", &OVAutoUpdatePrefPane::checkForUpdatesClicked);
    action("accpetsBetasClicked:", &OVAutoUpdatePrefPane::accpetsBetasClicked);
    action("sendAnonymousSystemProfileClicked:", &OVAutoUpdatePrefPane::sendAnonymousSystemProfileClicked);
}

FW_DEFINE_CLASS_WITH(OVAutoUpdatePrefPane, OrvPreferencePane, fw::NotArchivable, setupAutoUpdatePane)


void OVAutoUpdatePrefPane::init()
{
    setPaneName(OrvLocalizedString(QStringLiteral("_AUTO_UP_UPDATE")));
    setNibName(QStringLiteral("OVAutoUpdatePrefPane.nib"));
    setIcon(OrvFrameworkBundle::frameworkBundle().imageNamed(QStringLiteral("UpdateIcon"), QStringLiteral("png")));
}

void OVAutoUpdatePrefPane::loadNib()
{
    // The pane's interface, built in code.
    auto view = fw::View::create(fw::Rect(0, 0, 500, 230));
    auto box = [&](const fw::Rect& frame, const char* action) {
        auto b = fw::Button::buttonWithTitle(QString(), frame, fw::ButtonType::Switch);
        b->setTarget(this);
        b->setAction(action);
        view->addSubview(b);
        return b;
    };
    checkForUpdatesCheckBox = box(fw::Rect(40, 186, 440, 22), "checkForUpdatesClicked:");
    accpetsBetasCheckBox = box(fw::Rect(40, 158, 440, 22), "accpetsBetasClicked:");
    sendAnonymousSystemProfileCheckBox = box(fw::Rect(40, 130, 440, 22), "sendAnonymousSystemProfileClicked:");
    systemProfileInfoTextField = OrvWrappingLabel::label(fw::Rect(60, 58, 420, 68), 11);
    view->addSubview(systemProfileInfoTextField);
    lastUpdateCheckTextField = fw::TextField::labelWithString(QString(), fw::Rect(40, 20, 440, 20));
    view->addSubview(lastUpdateCheckTextField);
    setContentView(view);

    if (checkForUpdatesCheckBox)
        checkForUpdatesCheckBox->setTitle(OrvLocalizedString(QStringLiteral("_AUTO_UP_CHECK_FOR_UPDATES")));
    if (accpetsBetasCheckBox)
        accpetsBetasCheckBox->setTitle(OrvLocalizedString(QStringLiteral("_AUTO_UP_CHECK_FOR_BETAS")));
    if (sendAnonymousSystemProfileCheckBox)
        sendAnonymousSystemProfileCheckBox->setTitle(OrvLocalizedString(QStringLiteral("_AUTO_UP_INCLUDE_ANONYM_SYSTEMPROFIL")));
    if (systemProfileInfoTextField)
        systemProfileInfoTextField->setStringValue(OrvLocalizedString(QStringLiteral("_AUTO_UP_SYSTEMPROFIL_INFO")));
}

QString OVAutoUpdatePrefPane::lastCheckText(const fw::Value& date)
{
    QString when;
    if (date.type() == fw::Value::Type::Date) {
        const QDateTime dt = date.toDate().toDateTime().toTimeZone(QTimeZone::systemTimeZone());
        if (dt.isValid())
            when = QLocale().toString(dt, QStringLiteral("d MMM yyyy, HH:mm:ss"));  // medium date and time
    }
    if (when.isEmpty())
        when = OrvLocalizedString(QStringLiteral("_AUTO_UP_NEVER"));
    return fw::format("%@ %@", OrvLocalizedString(QStringLiteral("_AUTO_UP_LAST_CHECK")), when);
}

void OVAutoUpdatePrefPane::update()
{
    fw::UserDefaults& d = OrvDefaults();
    if (checkForUpdatesCheckBox)
        checkForUpdatesCheckBox->setState(d.boolForKey(OVAutoUpdate::DontCheckForUpdatesKey) ? 0 : 1);
    if (accpetsBetasCheckBox)
        accpetsBetasCheckBox->setState(d.boolForKey(OVAutoUpdate::AcceptBetaUpdatesKey) ? 1 : 0);
    if (sendAnonymousSystemProfileCheckBox)
        sendAnonymousSystemProfileCheckBox->setState(d.boolForKey(OVAutoUpdate::SendAnonymousSystemProfileKey) ? 1 : 0);
    if (lastUpdateCheckTextField)
        lastUpdateCheckTextField->setStringValue(lastCheckText(d.objectForKey(OVAutoUpdate::LastUpdateCheckDateKey)));
}

void OVAutoUpdatePrefPane::checkForUpdatesClicked(fw::Object*)
{
    OrvDefaults().setBool(checkForUpdatesCheckBox->state() == 0, OVAutoUpdate::DontCheckForUpdatesKey);
}

void OVAutoUpdatePrefPane::accpetsBetasClicked(fw::Object*)
{
    OrvDefaults().setBool(accpetsBetasCheckBox->state() != 0, OVAutoUpdate::AcceptBetaUpdatesKey);
}

void OVAutoUpdatePrefPane::sendAnonymousSystemProfileClicked(fw::Object*)
{
    const bool on = sendAnonymousSystemProfileCheckBox->state() != 0;
    OrvDefaults().setBool(on, OVAutoUpdate::SendAnonymousSystemProfileKey);
    if (!on)
        OrvDefaults().setObject(fw::Date{fw::Date::now().secondsSinceReferenceDate + 15724800}, OVAutoUpdate::ProfileTimeKey);
}
