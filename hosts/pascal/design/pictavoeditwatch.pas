{ What the designer does to the components a property editor edits while
  the PICTAVO editor is open. The IDE keeps running under the call, so a
  component may be deleted, or the selection may change, which makes the
  Object Inspector free its property editors while their Edit still runs.
  The watch lives apart from the property editor for that reason. }
unit PictavoEditWatch;

{$mode objfpc}{$H+}

interface

uses
  Classes, PropEdits;

type
  TPictavoEditWatch = class
  private
    FHook: TPropertyEditorHook;
    FRoot: TPersistent;
    FEdited: array of TPersistent;
    FIsComponent: array of Boolean;
    FDisturbed: Boolean;
    procedure PersistentDeleting(APersistent: TPersistent);
    procedure SelectionSet(const ASelection: TPersistentSelectionList);
    function IsWatched(APersistent: TPersistent): Boolean;
    function StillOwned(Index: Integer): Boolean;
  public
    { Watches Edited, which Hook's designer (its lookup root) holds. }
    constructor Create(Hook: TPropertyEditorHook; const Edited: array of TPersistent);
    destructor Destroy; override;
    { True when every edited component still exists, the designer is still
      the same and nothing else was selected, so that the property editor
      may still be used. }
    function Undisturbed: Boolean;
  end;

implementation

constructor TPictavoEditWatch.Create(Hook: TPropertyEditorHook; const Edited: array of TPersistent);
var
  I: Integer;
begin
  inherited Create;
  FHook := Hook;
  SetLength(FEdited, Length(Edited));
  SetLength(FIsComponent, Length(Edited));
  for I := 0 to High(Edited) do
  begin
    FEdited[I] := Edited[I];
    FIsComponent[I] := Edited[I] is TComponent;
  end;
  if FHook <> nil then
  begin
    FRoot := FHook.LookupRoot;
    FHook.AddHandlerPersistentDeleting(@PersistentDeleting);
    FHook.AddHandlerSetSelection(@SelectionSet);
  end;
end;

destructor TPictavoEditWatch.Destroy;
begin
  if FHook <> nil then
  begin
    FHook.RemoveHandlerPersistentDeleting(@PersistentDeleting);
    FHook.RemoveHandlerSetSelection(@SelectionSet);
  end;
  inherited Destroy;
end;

function TPictavoEditWatch.IsWatched(APersistent: TPersistent): Boolean;
var
  I: Integer;
begin
  Result := APersistent = FRoot;
  for I := 0 to High(FEdited) do
    if FEdited[I] = APersistent then
      Result := True;
end;

procedure TPictavoEditWatch.PersistentDeleting(APersistent: TPersistent);
begin
  if IsWatched(APersistent) then
    FDisturbed := True;
end;

procedure TPictavoEditWatch.SelectionSet(const ASelection: TPersistentSelectionList);
var
  I: Integer;
begin
  if ASelection.Count <> Length(FEdited) then
    FDisturbed := True
  else
    for I := 0 to ASelection.Count - 1 do
      if not IsWatched(ASelection[I]) then
        FDisturbed := True;
end;

{ Only compares pointers with live components: a freed one is never
  dereferenced, so its kind was noted while it lived. }
function TPictavoEditWatch.StillOwned(Index: Integer): Boolean;

  function Owns(Owner: TComponent): Boolean;
  var
    I: Integer;
  begin
    for I := 0 to Owner.ComponentCount - 1 do
      if (Owner.Components[I] = FEdited[Index]) or Owns(Owner.Components[I]) then
        Exit(True);
    Result := False;
  end;

begin
  if FEdited[Index] = FRoot then
    Exit(True);
  if not FIsComponent[Index] then
    // Not a component (a collection item, say): only its deletion tells.
    Exit(True);
  Result := (FRoot is TComponent) and Owns(TComponent(FRoot));
end;

function TPictavoEditWatch.Undisturbed: Boolean;
var
  I: Integer;
begin
  Result := not FDisturbed and (FHook <> nil) and (FRoot <> nil) and (FHook.LookupRoot = FRoot);
  if not Result then
    Exit;
  for I := 0 to High(FEdited) do
    if not StillOwned(I) then
      Exit(False);
end;

end.
