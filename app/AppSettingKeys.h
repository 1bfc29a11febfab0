// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tw::app::settings {

// Settings of the application shell.
inline constexpr const char* kIs1StartDone = "is1StartDone";
// These strings are the keys in the settings store; changing one leaves the values stored under
// the old string unread.
inline constexpr const char* kColor = "color";
// Holds the stored scheme-rule integer, written by chooseRule through storedSchemeKind and by
// carryRule exactly as received.
inline constexpr const char* kSchemeKind = "schemeKind";
inline constexpr const char* kColorSchemeKindTag = "colorSchemeKindTag";
inline constexpr const char* kICloudChangesTag = "iCloudChangesTag";
// When a cancelled warning in toggleDockIcon leaves the icon shown, this is set back to false.
inline constexpr const char* kHideDockIcon = "hideDockIcon";
inline constexpr const char* kShowStatusItem = "showStatusItem";
inline constexpr const char* kUseFloatingPanel = "useFloatingPanel";
inline constexpr const char* kInspectorVisible = "inspectorVisible";
inline constexpr const char* kCurrentColorString = "currentColorString";
inline constexpr const char* kKindTag = "kindTag";
inline constexpr const char* kCopyAutomatically = "copyAutomatically";
// While this is false, CurrentColor::conversionSpace gives no space and colors are not converted.
inline constexpr const char* kConvertColor = "convertColor";
// An index into CurrentColor's colorSpaces list; an index outside that list means no conversion.
inline constexpr const char* kSelectedColorSpace = "selectedColorSpace";
inline constexpr const char* kCurrentPreviewTag = "currentPreviewTag";
inline constexpr const char* kIsRGBHintShown = "isRGBHintShown";
// Set once the manual hint has been shown, whatever the answer.
inline constexpr const char* kIsManualHintShownDone = "isManualHintShownDone";
inline constexpr const char* kPickerEnabled = "pickerEnabled";
inline constexpr const char* kPickerEnabledString = "pickerEnabledString";
inline constexpr const char* kPickerUpdateDone = "update_1.6c_Done";
inline constexpr const char* kXmlImportTitle = "xmlImportTitle";
// The login-item offer waits for the next start (one question per start).
inline constexpr const char* kLoginItemOfferPending = "loginItemOfferPending";

} // namespace tw::app::settings
