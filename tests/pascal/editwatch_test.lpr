{ The glyph property editor's watch on the edited components, without the
  IDE: a designer's hook, a root holding the components, and what the
  designer may do to them while the editor is open. One line per case;
  exit status 1 when a case fails. }
program EditWatchTest;

{$mode objfpc}{$H+}

uses
  Interfaces, Classes, SysUtils, PropEdits, PictavoEditWatch;

type
  TDesignerEvent = (deNothing, deOtherDeleted, deEditedDeleted, deRootDeleted,
    deEditedFreedUnannounced, deRootFreed, deSameSelected, deOtherSelected,
    deNothingSelected, deOtherDesigner);

const
  CaseNames: array[TDesignerEvent] of string = (
    'nothing happens', 'another component is deleted', 'the edited component is deleted',
    'the designer''s root is deleted', 'the edited component is freed unannounced',
    'the designer''s root is freed', 'the same component is selected again',
    'another component is selected', 'nothing is selected', 'another designer is active');
  StillUsable: array[TDesignerEvent] of Boolean = (
    True, True, False, False, False, False, True, False, False, False);

function Select(Hook: TPropertyEditorHook; const Persistents: array of TPersistent): Boolean;
var
  Selection: TPersistentSelectionList;
  I: Integer;
begin
  Selection := TPersistentSelectionList.Create;
  try
    for I := 0 to High(Persistents) do
      Selection.Add(Persistents[I]);
    Hook.SetSelection(Selection);
  finally
    Selection.Free;
  end;
  Result := True;
end;

function Undisturbed(Event: TDesignerEvent): Boolean;
var
  Hook: TPropertyEditorHook;
  Root, OtherRoot, Panel, Edited, Other: TComponent;
  Watch: TPictavoEditWatch;
begin
  Hook := TPropertyEditorHook.Create(nil);
  Root := TComponent.Create(nil);
  OtherRoot := TComponent.Create(nil);
  // The edited component sits one level down, as on a panel of the form.
  Panel := TComponent.Create(Root);
  Edited := TComponent.Create(Panel);
  Other := TComponent.Create(Root);
  Hook.LookupRoot := Root;
  Watch := TPictavoEditWatch.Create(Hook, [Edited]);
  try
    case Event of
      deNothing: ;
      deOtherDeleted:
        begin
          Hook.PersistentDeleting(Other);
          FreeAndNil(Other);
        end;
      deEditedDeleted:
        begin
          Hook.PersistentDeleting(Edited);
          FreeAndNil(Edited);
        end;
      deRootDeleted: Hook.PersistentDeleting(Root);
      deEditedFreedUnannounced: FreeAndNil(Edited);
      deRootFreed: FreeAndNil(Root);
      deSameSelected: Select(Hook, [Edited]);
      deOtherSelected: Select(Hook, [Other]);
      deNothingSelected: Select(Hook, []);
      deOtherDesigner: Hook.LookupRoot := OtherRoot;
    end;
    Result := Watch.Undisturbed;
  finally
    Watch.Free;
    Hook.Free;
    Root.Free;
    OtherRoot.Free;
  end;
end;

var
  Event: TDesignerEvent;
  Got: Boolean;
  Failed: Integer = 0;
begin
  for Event := Low(TDesignerEvent) to High(TDesignerEvent) do
  begin
    Got := Undisturbed(Event);
    if Got = StillUsable[Event] then
      WriteLn('ok: ', CaseNames[Event])
    else
    begin
      WriteLn('FAIL: ', CaseNames[Event], ': the watch says ', BoolToStr(Got, 'undisturbed', 'disturbed'));
      Inc(Failed);
    end;
  end;
  if Failed > 0 then
    Halt(1);
end.
