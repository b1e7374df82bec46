/*
 * Every command the page sends, with its arguments and its answer. `invoke` takes its types from
 * here, so a new command is one entry below (its records are schemas in records/). The contract
 * tests (commands.*.contract.test.ts) run the core's commands and check their answers against the
 * same schemas.
 */
import type { AudioAnalysisResult, AudioFileInfo, BatchFolderScan } from "../records/audio";
import type { CreativeBriefDraft, CreativeReferencePlatform } from "../records/creative";
import type { AnalysisHistoryEntry, HistoryAudioFileInfo, NewAnalysisHistoryEntry } from "../records/history";
import type { PlaybackSlotId, PlaybackState } from "../records/playback";
import type { TrackProject, TrackProjectStatus } from "../records/projects";
import type { CurrentSession, RecentFile } from "../records/recent";
import type { NewReferenceEntry, ReferenceEntry } from "../records/references";
import type { AppSettings } from "../records/settings";
import type { PathAvailability } from "../records/pathAvailability";
import type { SpectrumComparisonResult } from "../records/spectrum";
import type { EarTrainingProgress, EarTrainingSessionRecord } from "../records/earTraining";
import type { ProductionPlan, ProductionProfile } from "../records/production";
import type { ExportNameDestination } from "../records/exportName";

/** Arguments of a command that takes none: the page sends {}. */
export type NoArgs = Record<string, never>;

/** What the open and save dialogs are asked for; absent members are not sent. */
export interface DialogFilter {
  name: string;
  extensions: string[];
}

export interface DialogOptions {
  title?: string;
  defaultPath?: string;
  filters?: DialogFilter[];
  multiple?: boolean;
  directory?: boolean;
  canCreateDirectories?: boolean;
  fileAccessMode?: "scoped";
}

export interface Commands {
  // ---- the core's commands (src/core/commands)
  inspect_audio_file: { args: { path: string }; answer: AudioFileInfo };
  analyze_audio_file: { args: { jobId: string; path: string }; answer: AudioAnalysisResult };
  cancel_audio_analysis: { args: { jobId: string }; answer: boolean };
  scan_audio_folder: { args: { path: string }; answer: BatchFolderScan };
  compare_audio_spectrum: {
    args: { jobId: string; aPath: string; bPath: string };
    answer: SpectrumComparisonResult;
  };
  load_settings: { args: NoArgs; answer: AppSettings };
  save_settings: { args: { settings: AppSettings }; answer: AppSettings };
  load_recent_files: { args: NoArgs; answer: RecentFile[] };
  add_recent_file: { args: { path: string }; answer: RecentFile[] };
  clear_recent_files: { args: NoArgs; answer: RecentFile[] };
  open_recent_file: { args: { path: string }; answer: CurrentSession };
  load_current_session: { args: NoArgs; answer: CurrentSession };
  clear_current_session: { args: NoArgs; answer: CurrentSession };
  reveal_in_finder: { args: { path: string }; answer: null };
  load_analysis_history: { args: NoArgs; answer: AnalysisHistoryEntry[] };
  add_analysis_history_entry: {
    args: { entry: NewAnalysisHistoryEntry };
    answer: AnalysisHistoryEntry[];
  };
  import_analysis_history_entry: {
    args: { entry: AnalysisHistoryEntry };
    answer: AnalysisHistoryEntry[];
  };
  clear_analysis_history: { args: NoArgs; answer: AnalysisHistoryEntry[] };
  delete_analysis_history_entry: { args: { entryId: string }; answer: AnalysisHistoryEntry[] };
  check_analysis_history_paths: { args: { paths: string[] }; answer: PathAvailability[] };
  save_analysis_report: { args: { path: string; content: string }; answer: string };
  save_pdf_report: { args: { path: string; bytes: number[] }; answer: string };
  save_analysis_json_report: { args: { path: string; content: string }; answer: string };
  read_analysis_json_report: { args: { path: string }; answer: string };

  get_playback_state: { args: NoArgs; answer: PlaybackState };
  load_playback_slot: { args: { slot: PlaybackSlotId; path: string }; answer: PlaybackState };
  load_playback_file: { args: { path: string }; answer: PlaybackState };
  clear_playback_slot: { args: { slot: PlaybackSlotId }; answer: PlaybackState };
  select_playback_slot: { args: { slot: PlaybackSlotId }; answer: PlaybackState };
  play_playback: { args: NoArgs; answer: PlaybackState };
  pause_playback: { args: NoArgs; answer: PlaybackState };
  stop_playback: { args: NoArgs; answer: PlaybackState };
  seek_playback: { args: { positionSeconds: number }; answer: PlaybackState };
  set_playback_volume: { args: { volume: number }; answer: PlaybackState };
  set_playback_slot_volume: {
    args: { slot: PlaybackSlotId; volume: number };
    answer: PlaybackState;
  };
  set_playback_loudness_match_enabled: { args: { enabled: boolean }; answer: PlaybackState };

  open_creative_reference_search: {
    args: { platform: CreativeReferencePlatform; searchQuery: string };
    answer: null;
  };

  load_ear_training_progress: { args: NoArgs; answer: EarTrainingProgress };
  record_ear_training_session: { args: { session: EarTrainingSessionRecord }; answer: EarTrainingProgress };
  reset_ear_training_progress: { args: NoArgs; answer: EarTrainingProgress };

  load_track_projects: { args: NoArgs; answer: TrackProject[] };
  create_track_project: { args: { name: string }; answer: TrackProject[] };
  delete_track_project: { args: { projectId: string }; answer: TrackProject[] };
  rename_track_project: { args: { projectId: string; name: string }; answer: TrackProject[] };
  set_track_project_status: {
    args: { projectId: string; status: TrackProjectStatus };
    answer: TrackProject[];
  };
  update_track_project_notes: { args: { projectId: string; notes: string }; answer: TrackProject[] };
  add_project_version: {
    args: { projectId: string; label: string; notes: string; historyEntry: AnalysisHistoryEntry };
    answer: TrackProject[];
  };
  update_project_version: {
    args: { projectId: string; versionId: string; label: string; notes: string };
    answer: TrackProject[];
  };
  delete_project_version: { args: { projectId: string; versionId: string }; answer: TrackProject[] };
  relink_project_version_source: {
    args: { projectId: string; versionId: string; path: string; fileName: string; format: string };
    answer: TrackProject[];
  };
  add_project_linked_file: {
    args: { projectId: string; label: string; path: string };
    answer: TrackProject[];
  };
  delete_project_linked_file: { args: { projectId: string; fileId: string }; answer: TrackProject[] };
  set_track_project_reference: {
    args: { projectId: string; referencePath: string | null };
    answer: TrackProject[];
  };
  set_track_project_reference_entry: {
    args: { projectId: string; referenceId: string | null };
    answer: TrackProject[];
  };
  add_project_custom_item: { args: { projectId: string; label: string }; answer: TrackProject[] };
  update_project_custom_item: {
    args: { projectId: string; itemId: string; label: string; enabled: boolean; completed: boolean };
    answer: TrackProject[];
  };
  delete_project_custom_item: { args: { projectId: string; itemId: string }; answer: TrackProject[] };
  update_project_manual_item: {
    args: { projectId: string; itemId: string; enabled: boolean; completed: boolean };
    answer: TrackProject[];
  };
  set_project_final_analysis: {
    args: { projectId: string; historyEntryId: string | null };
    answer: TrackProject[];
  };
  reset_project_release_readiness: { args: { projectId: string }; answer: TrackProject[] };
  set_project_creative_brief: {
    args: { projectId: string; creativeBrief: CreativeBriefDraft | null };
    answer: TrackProject[];
  };
  set_project_production_profile: {
    args: { projectId: string; productionProfile: ProductionProfile | null };
    answer: TrackProject[];
  };
  set_project_production_plan: {
    args: { projectId: string; productionPlan: ProductionPlan | null };
    answer: TrackProject[];
  };
  check_project_paths: { args: { paths: string[] }; answer: PathAvailability[] };

  load_references: { args: NoArgs; answer: ReferenceEntry[] };
  add_reference_entry: { args: { entry: NewReferenceEntry }; answer: ReferenceEntry[] };
  update_reference_entry: {
    args: { referenceId: string; title: string; artist: string; tags: string[]; comment: string };
    answer: ReferenceEntry[];
  };
  relink_reference_entry: {
    args: {
      referenceId: string;
      path: string;
      fileName: string;
      file: HistoryAudioFileInfo;
      analysis?: AudioAnalysisResult | null;
    };
    answer: ReferenceEntry[];
  };
  delete_reference_entry: { args: { referenceId: string }; answer: ReferenceEntry[] };
  check_reference_paths: { args: { paths: string[] }; answer: PathAvailability[] };

  open_daw_manual: { args: { sourceUrl: string }; answer: null };
  open_plugin_product_page: { args: { productUrl: string }; answer: null };
  check_export_name_destination: {
    args: { sourcePath: string; fileName: string };
    answer: ExportNameDestination;
  };
  rename_export_file: { args: { sourcePath: string; fileName: string }; answer: string };

  // ---- shell operations (src/platform, main thread)
  "plugin:dialog|open": { args: { options: DialogOptions }; answer: string | string[] | null };
  "plugin:dialog|save": { args: { options: DialogOptions }; answer: string | null };
  "plugin:dialog|confirm": { args: { message: string; title?: string }; answer: boolean };
  "plugin:window|destroy": { args: NoArgs; answer: null };
  "plugin:window|scale_factor": { args: NoArgs; answer: number };
  "plugin:event|listen": { args: { event: string }; answer: null };
  "plugin:event|unlisten": { args: { event: string }; answer: null };
  "plugin:event|ready": { args: NoArgs; answer: null };
}

export type CommandName = keyof Commands;
export type CommandArgs<C extends CommandName> = Commands[C]["args"];
export type CommandAnswer<C extends CommandName> = Commands[C]["answer"];

/** The arguments after the name: optional when the command takes none. */
export type CommandArgsParameter<C extends CommandName> =
  NoArgs extends CommandArgs<C> ? [args?: CommandArgs<C>] : [args: CommandArgs<C>];
