; The Windows installer: both programs and the web view's loader, a
; Start-menu entry, and an uninstaller that takes all of it away again.
; Built by makensis with:
;   makensis -NOCD -DVERSION=x.y.z -DOUTFILE=<setup.exe> tarnwick.nsi
; run in the folder that holds the three files (on POSIX systems makensis
; would read an absolute path after File as a switch).
;
; An administrator installs for every user (Program Files, HKLM); a standard
; user, or anyone with /CurrentUser, installs for themselves without
; administrator rights (%LOCALAPPDATA%\Programs, HKCU). /AllUsers asks for
; the machine-wide install. The uninstaller is told which one it belongs to.
;
; A 64-bit installer for 64-bit programs: it needs no 32-bit layer (WoW64)
; and sees the 64-bit registry and Program Files folder as they are.
Target amd64-unicode
SetCompressor /SOLID lzma

!define PRODUCT "Tarnwick"
!define PUBLISHER "Tarnwick"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
; Where the web-view runtime's installer records its version, machine-wide
; (32-bit view) or for one user: the same keys the program reads.
!define RUNTIME_CLIENT "Microsoft\EdgeUpdate\Clients\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}"
!define RUNTIME_DOWNLOAD "https://developer.microsoft.com/en-us/microsoft-edge/webview2/"
; The class of the program's window, to find a running copy.
!define WINDOW_CLASS "TarnwickWindow"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
!define MULTIUSER_USE_PROGRAMFILES64
!include "MultiUser.nsh"
!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} installer"

!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Stops the installer or the uninstaller, with a message, while the program
; runs: its files could not be replaced or removed, and a half-replaced
; install would not start. The window is found by its class; a running
; command line by its locked program file.
!macro RefuseWhileRunning UN
Function ${UN}refuseWhileRunning
  FindWindow $0 "${WINDOW_CLASS}"
  ${If} $0 == 0
    StrCpy $0 ""
    ${If} ${FileExists} "$INSTDIR\tarnwick.exe"
      ClearErrors
      FileOpen $1 "$INSTDIR\tarnwick.exe" a
      ${If} ${Errors}
        StrCpy $0 "running"
      ${Else}
        FileClose $1
      ${EndIf}
    ${EndIf}
    ${If} ${FileExists} "$INSTDIR\tarnwick-cli.exe"
      ClearErrors
      FileOpen $1 "$INSTDIR\tarnwick-cli.exe" a
      ${If} ${Errors}
        StrCpy $0 "running"
      ${Else}
        FileClose $1
      ${EndIf}
    ${EndIf}
    ${If} $0 == ""
      Return
    ${EndIf}
  ${EndIf}
  MessageBox MB_OK|MB_ICONSTOP "${PRODUCT} is running. Close it, then try again." /SD IDOK
  SetErrorLevel 3
  Quit
FunctionEnd
!macroend
!insertmacro RefuseWhileRunning ""
!insertmacro RefuseWhileRunning "un."

; The program needs the web-view runtime, which is installed apart from it.
; Without it the program still installs, and the user is told and offered
; the download page (a silent install only installs).
Function checkRuntime
  ReadRegStr $0 HKLM "SOFTWARE\WOW6432Node\${RUNTIME_CLIENT}" "pv"
  ${If} $0 == ""
  ${OrIf} $0 == "0.0.0.0"
    ReadRegStr $0 HKCU "Software\${RUNTIME_CLIENT}" "pv"
  ${EndIf}
  ${If} $0 != ""
  ${AndIf} $0 != "0.0.0.0"
    Return
  ${EndIf}
  ${If} ${Silent}
    Return
  ${EndIf}
  ; MB_YESNO | MB_ICONINFORMATION, under the caption the program itself uses.
  System::Call 'user32::MessageBoxW(p 0, w "${PRODUCT} requires Microsoft Edge WebView2 Runtime, which is not installed on this computer. ${PRODUCT} will be installed, but it starts only once the runtime is there.$\n$\nOpen Microsoft$\'s official download page now?", w "Missing Requirements", i 0x44) i .r0'
  ${If} $0 == 6  ; IDYES
    ExecShell "open" "${RUNTIME_DOWNLOAD}"
  ${EndIf}
FunctionEnd

Function .onInit
  !insertmacro MULTIUSER_INIT
  Call checkRuntime
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "${PRODUCT}"
  ; The folder is the one chosen on the directory page.
  Call refuseWhileRunning
  SetOutPath "$INSTDIR"
  File "tarnwick.exe"
  File "tarnwick-cli.exe"
  File "WebView2Loader.dll"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\tarnwick.exe"
  ${If} $MultiUser.InstallMode == "AllUsers"
    StrCpy $1 "/AllUsers"
  ${Else}
    StrCpy $1 "/CurrentUser"
  ${EndIf}
  ${GetSize} "$INSTDIR" "/S=0K" $2 $3 $4
  ; SHCTX: HKLM for every user, HKCU for the current one.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tarnwick.exe"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe" $1'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" $1 /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Call un.refuseWhileRunning
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$INSTDIR\tarnwick.exe"
  Delete "$INSTDIR\tarnwick-cli.exe"
  Delete "$INSTDIR\WebView2Loader.dll"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
