{ The glyph property editor of the Lazarus IDE: the "..." of a TBitmap
  glyph property (TSpeedButton.Glyph, TBitBtn.Glyph and any other published
  TBitmap called Glyph) opens the PICTAVO editor on a copy of the glyph, and
  OK puts the new glyph into every selected component through the
  property's setter, as the stock picture editor does (so a speed button
  counts its NumGlyphs and the designer marks the form modified).

  The IDE keeps running under the call: the editor's event loop also serves
  the IDE's windows. So the IDE's forms are disabled while the editor is
  open, a request to close the IDE or its project is refused until the call
  returns, and the glyph is set only when every edited component is still
  there and still selected. Without the libraries the error is shown and
  the stock picture editor opens instead. }
unit PictavoGlyphEdit;

{$mode objfpc}{$H+}

interface

uses
  Classes, SysUtils, Forms, Graphics, Buttons, Dialogs, PropEdits,
  GraphPropEdits, PictavoApi, PictavoLcl;

type
  TPictavoGlyphPropertyEditor = class(TGraphicPropertyEditor)
  public
    procedure Edit; override;
    function GetAttributes: TPropertyAttributes; override;
  end;

procedure Register;

implementation

const
  EditorTitle = 'PICTAVO glyph editor';

type
  { What the designer does to the edited components during the call. It is
    not part of the property editor: when the selection changes, the Object
    Inspector frees its property editors, this one included, while Edit is
    still running. }
  TEditWatch = class
  private
    FHook: TPropertyEditorHook;
    FRoot: TPersistent;
    FEdited: array of TPersistent;
    FDisturbed: Boolean;
    procedure PersistentDeleting(APersistent: TPersistent);
    procedure SelectionSet(const ASelection: TPersistentSelectionList);
    function IsEdited(APersistent: TPersistent): Boolean;
    function StillOwned(APersistent: TPersistent): Boolean;
  public
    constructor Create(Editor: TPropertyEditor);
    destructor Destroy; override;
    { True when every edited component still exists and is still what the
      property editor edits, so that the editor may still be used. }
    function Undisturbed: Boolean;
  end;

  { An invisible form that answers the IDE's close query with no: the IDE
    asks every form of the screen before it closes itself or the project. }
  TCloseRefusal = class(TForm)
  private
    procedure RefuseClose(Sender: TObject; var CanClose: Boolean);
  public
    constructor Create(AOwner: TComponent); override;
  end;

constructor TEditWatch.Create(Editor: TPropertyEditor);
var
  I: Integer;
begin
  inherited Create;
  FHook := Editor.PropertyHook;
  SetLength(FEdited, Editor.PropCount);
  for I := 0 to Editor.PropCount - 1 do
    FEdited[I] := Editor.GetComponent(I);
  if FHook <> nil then
  begin
    FRoot := FHook.LookupRoot;
    FHook.AddHandlerPersistentDeleting(@PersistentDeleting);
    FHook.AddHandlerSetSelection(@SelectionSet);
  end;
end;

destructor TEditWatch.Destroy;
begin
  if FHook <> nil then
  begin
    FHook.RemoveHandlerPersistentDeleting(@PersistentDeleting);
    FHook.RemoveHandlerSetSelection(@SelectionSet);
  end;
  inherited Destroy;
end;

function TEditWatch.IsEdited(APersistent: TPersistent): Boolean;
var
  I: Integer;
begin
  Result := APersistent = FRoot;
  for I := 0 to High(FEdited) do
    if FEdited[I] = APersistent then
      Result := True;
end;

procedure TEditWatch.PersistentDeleting(APersistent: TPersistent);
begin
  if IsEdited(APersistent) then
    FDisturbed := True;
end;

procedure TEditWatch.SelectionSet(const ASelection: TPersistentSelectionList);
var
  I: Integer;
begin
  if ASelection.Count <> Length(FEdited) then
    FDisturbed := True
  else
    for I := 0 to ASelection.Count - 1 do
      if not IsEdited(ASelection[I]) then
        FDisturbed := True;
end;

{ Only compares pointers with live components: a freed one is never
  dereferenced. }
function TEditWatch.StillOwned(APersistent: TPersistent): Boolean;

  function Owns(Owner: TComponent): Boolean;
  var
    I: Integer;
  begin
    for I := 0 to Owner.ComponentCount - 1 do
      if (Owner.Components[I] = APersistent) or Owns(Owner.Components[I]) then
        Exit(True);
    Result := False;
  end;

begin
  if APersistent = FRoot then
    Exit(True);
  if not (APersistent is TComponent) then
    // Not a component (a collection item, say): only its deletion tells.
    Exit(True);
  Result := (FRoot is TComponent) and Owns(TComponent(FRoot));
end;

function TEditWatch.Undisturbed: Boolean;
var
  I: Integer;
begin
  Result := not FDisturbed and (FHook <> nil) and (FHook.LookupRoot = FRoot) and (FRoot <> nil);
  if not Result then
    Exit;
  for I := 0 to High(FEdited) do
    if not StillOwned(FEdited[I]) then
      Exit(False);
end;

constructor TCloseRefusal.Create(AOwner: TComponent);
begin
  inherited CreateNew(AOwner);
  OnCloseQuery := @RefuseClose;
end;

procedure TCloseRefusal.RefuseClose(Sender: TObject; var CanClose: Boolean);
begin
  CanClose := False;
end;

procedure TPictavoGlyphPropertyEditor.Edit;
var
  Current: TObject;
  Edited: TBitmap;
  Watch: TEditWatch;
  Refusal: TCloseRefusal;
  Disabled: TList;
  Taken: Boolean;
  Outcome: TPictavoOutcome;
begin
  try
    LoadPictavo;
  except
    on E: EPictavoLibrary do
    begin
      MessageDlg(EditorTitle, E.Message + LineEnding + LineEnding +
        'Install PICTAVO (libpictavo.so.1 and libpictavo-gdi.so.1) where the dynamic loader finds it. ' +
        'The standard picture editor opens instead.', mtError, [mbOK], 0);
      inherited Edit;
      Exit;
    end;
  end;
  Edited := TBitmap.Create;
  try
    Current := GetObjectValue(TBitmap);
    if Current <> nil then
      Edited.Assign(TBitmap(Current));
    Watch := TEditWatch.Create(Self);
    try
      Refusal := TCloseRefusal.Create(nil);
      try
        Disabled := Screen.DisableForms(nil);
        try
          Taken := EditGlyph(Edited, Outcome);
        finally
          Screen.EnableForms(Disabled);
        end;
      finally
        Refusal.Free;
      end;
      if Outcome = poRefused then
      begin
        MessageDlg(EditorTitle, 'The PICTAVO editor did not open; the glyph is unchanged. ' +
          'The IDE''s console output says why.', mtError, [mbOK], 0);
        Exit;
      end;
      if not Taken then
        Exit;
      if not Watch.Undisturbed then
      begin
        // Self may be gone with the old selection: touch nothing of it.
        MessageDlg(EditorTitle, 'The new glyph was not set: the component was deleted ' +
          'or deselected while the PICTAVO editor was open.', mtWarning, [mbOK], 0);
        Exit;
      end;
    finally
      Watch.Free;
    end;
    // The setter copies the picture, so Edited stays ours.
    SetPtrValue(Edited);
  finally
    Edited.Free;
  end;
end;

function TPictavoGlyphPropertyEditor.GetAttributes: TPropertyAttributes;
begin
  Result := inherited GetAttributes + [paDialog];
end;

procedure Register;
begin
  RegisterPropertyEditor(ClassTypeInfo(TBitmap), TSpeedButton, 'Glyph', TPictavoGlyphPropertyEditor);
  RegisterPropertyEditor(ClassTypeInfo(TBitmap), TBitBtn, 'Glyph', TPictavoGlyphPropertyEditor);
  RegisterPropertyEditor(ClassTypeInfo(TBitmap), nil, 'Glyph', TPictavoGlyphPropertyEditor);
end;

end.
