; ZemrathSetup.exe: installs the launcher for the current user (no elevation) into
; %LOCALAPPDATA%\Programs\Zemrath with Start-menu and desktop shortcuts and an uninstall entry.
; /S installs silently; the launcher's self-update starts it so and quits. An upgrade waits
; (bounded) for the running launcher to end before it replaces anything, sends the install
; report through the new program and, after a silent upgrade, starts the launcher again.
; Defined by the build: VERSION, PUBLISHER, PAYLOAD (folder with the signed Zemrath.exe),
; ICON, OUTFILE, SIGN (command that signs the file named %1 in place).

Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "Sections.nsh"

!define PRODUCT "Zemrath"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zemrath"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
; Every launcher window has this class: while one exists the program is running.
!define LAUNCHER_CLASS "quarneDaskel"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Zemrath"
BrandingText "${PRODUCT} ${VERSION}"
Icon "${ICON}"
UninstallIcon "${ICON}"

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PUBLISHER}"

; The installer and the uninstaller inside it carry the publisher's code signature, which the
; self-update checks before it runs an installer.
!uninstfinalize '${SIGN}'
!finalize '${SIGN}'

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "English"

Var Upgrade

; Waits until no launcher window is left, at most ZEM_SETUP_WAIT_TENTHS tenths of a second
; (30 s unless a test sets it). $0 is 1 when the launcher has ended.
!macro WaitForLauncher
    ReadEnvStr $1 ZEM_SETUP_WAIT_TENTHS
    ${If} $1 == ""
        StrCpy $1 300
    ${EndIf}
    StrCpy $2 0
    StrCpy $0 0
    ${Do}
        FindWindow $3 "${LAUNCHER_CLASS}"
        ${If} $3 == 0
            StrCpy $0 1
            ${Break}
        ${EndIf}
        ${If} $2 >= $1
            ${Break}
        ${EndIf}
        Sleep 100
        IntOp $2 $2 + 1
    ${Loop}
!macroend

; Writes the program file. When silent it tries again every tenth of a second while the file
; is in use, at most ZEM_SETUP_WAIT_TENTHS tenths (30 s unless a test sets it): a launcher whose
; windows are gone may still be ending with its program mapped, and another program (a scanner,
; a reader of its version) may hold it open for a moment; a silent install would otherwise skip
; the file and leave the old program under the new version's entry. $0 is 1 when it was written.
!macro WriteProgramFile
    ReadEnvStr $1 ZEM_SETUP_WAIT_TENTHS
    ${If} $1 == ""
        StrCpy $1 300
    ${EndIf}
    StrCpy $2 0
    StrCpy $0 0
    ${Do}
        ClearErrors
        File "${PAYLOAD}\Zemrath.exe"
        ${IfNot} ${Errors}
            StrCpy $0 1
            ${Break}
        ${EndIf}
        ; A player who was shown the file's error has chosen already (Retry tries again).
        ${IfNot} ${Silent}
            ${Break}
        ${EndIf}
        ${If} $2 >= $1
            ${Break}
        ${EndIf}
        Sleep 100
        IntOp $2 $2 + 1
    ${Loop}
!macroend

; Runs the command line and waits for it at most ZEM_SETUP_REPORT_TENTHS tenths of a second
; (30 s unless a test sets it), then ends it and goes on: a report that cannot get through
; must not hold the install or the uninstall, nor keep the program file in use.
!macro RunReport COMMAND
    ReadEnvStr $1 ZEM_SETUP_REPORT_TENTHS
    ${If} $1 == ""
        StrCpy $1 300
    ${EndIf}
    IntOp $1 $1 * 100
    ; STARTUPINFOW (68 bytes, cb first) and PROCESS_INFORMATION.
    System::Call '*(i 68, i 0, i 0, i 0, i 0, i 0, i 0, i 0, i 0, i 0, i 0, i 0, i 0, i 0, i 0, i 0, i 0) p .r2'
    System::Call '*(p 0, p 0, i 0, i 0) p .r3'
    System::Call 'kernel32::CreateProcessW(p 0, w `${COMMAND}`, p 0, p 0, i 0, i 0, p 0, p 0, p r2, p r3) i .r4'
    ${If} $4 != 0
        System::Call '*$3(p .r5, p .r6)'
        System::Call 'kernel32::WaitForSingleObject(p r5, i r1) i .r4'
        ${If} $4 != 0
            System::Call 'kernel32::TerminateProcess(p r5, i 1) i'
            System::Call 'kernel32::WaitForSingleObject(p r5, i 5000) i'
        ${EndIf}
        System::Call 'kernel32::CloseHandle(p r5)'
        System::Call 'kernel32::CloseHandle(p r6)'
    ${EndIf}
    System::Free $2
    System::Free $3
!macroend

; A silent upgrade that fails once the launcher has quit must not leave the player without
; one: the earlier launcher is started again.
Function .onInstFailed
    ${If} ${Silent}
    ${AndIf} $Upgrade == 1
    ${AndIf} ${FileExists} "$INSTDIR\Zemrath.exe"
        Exec '"$INSTDIR\Zemrath.exe"'
    ${EndIf}
FunctionEnd

Section "Zemrath" SecMain
    SectionIn RO
    SetShellVarContext current
    !insertmacro WaitForLauncher
    ${If} $0 != 1
        ; Nothing has been touched yet.
        SetErrorLevel 2
        IfSilent +2
        MessageBox MB_ICONSTOP "${PRODUCT} is still running; close it and run the setup again."
        Quit
    ${EndIf}

    StrCpy $Upgrade 0
    ${If} ${FileExists} "$INSTDIR\Zemrath.exe"
        StrCpy $Upgrade 1
    ${EndIf}

    SetOutPath "$INSTDIR"
    SetOverwrite on
    !insertmacro WriteProgramFile
    ${If} $0 != 1
        ; Nothing is recorded as installed; after a silent upgrade .onInstFailed starts the
        ; earlier launcher again.
        SetErrorLevel 2
        Abort "${PRODUCT} could not be written; close it and run the setup again."
    ${EndIf}
    WriteUninstaller "$INSTDIR\uninstall.exe"

    CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\Zemrath.exe" "" "$INSTDIR\Zemrath.exe" 0
    CreateShortCut "$DESKTOP\${PRODUCT}.lnk" "$INSTDIR\Zemrath.exe" "" "$INSTDIR\Zemrath.exe" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Zemrath.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $4 $5 $6
    IntFmt $4 "0x%08X" $4
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$4"

    ; The install report, sent by the program itself (it shows no window in this mode).
    !insertmacro RunReport '"$INSTDIR\Zemrath.exe" /setupsucc'
    ; After a silent upgrade the player comes back to the login window.
    ${If} $Upgrade == 1
    ${AndIf} ${Silent}
        Exec '"$INSTDIR\Zemrath.exe"'
    ${EndIf}
SectionEnd

Section "un.Zemrath" UnSecMain
    SectionIn RO
    SetShellVarContext current
    ; A running launcher keeps its program file in use: wait for it as the installer does, and
    ; if it does not end, remove nothing.
    !insertmacro WaitForLauncher
    ${If} $0 != 1
        SetErrorLevel 2
        IfSilent +2
        MessageBox MB_ICONSTOP "${PRODUCT} is still running; close it and run the uninstaller again."
        Quit
    ${EndIf}
    ; The uninstall report goes first, while the program is still there to send it.
    !insertmacro RunReport '"$INSTDIR\Zemrath.exe" /uninstallsucc'
    Delete "$INSTDIR\Zemrath.exe"
    ; The entry and shortcuts go only with the program: while it remains, the player can run
    ; the uninstaller again.
    ${If} ${FileExists} "$INSTDIR\Zemrath.exe"
        SetErrorLevel 2
        IfSilent +2
        MessageBox MB_ICONSTOP "${PRODUCT} could not be removed; close it and run the uninstaller again."
        Quit
    ${EndIf}
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    Delete "$DESKTOP\${PRODUCT}.lnk"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    DeleteRegValue HKCU "${RUN_KEY}" "Zemrath"
    ; The browser-control settings the program asks for at start (browser/webbrowser_features_win32.cpp).
    DeleteRegValue HKCU "Software\Microsoft\Internet Explorer\Main\FeatureControl\FEATURE_BROWSER_EMULATION" "Zemrath.exe"
    DeleteRegValue HKCU "Software\Microsoft\Internet Explorer\Main\FeatureControl\FEATURE_GPU_RENDERING" "Zemrath.exe"
SectionEnd

; Off unless the player ticks it; a silent uninstall keeps the data.
Section /o "un.Remove settings and data" UnSecData
    SetShellVarContext current
    RMDir /r "$APPDATA\quarne\zem"
    RMDir "$APPDATA\quarne"
SectionEnd
