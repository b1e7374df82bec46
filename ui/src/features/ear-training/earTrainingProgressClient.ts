import { invoke } from "../../platform/bridge";
import type { EarTrainingProgress, EarTrainingSessionRecord } from "../../records/earTraining";

export const EarTrainingProgressClient = {
  load(): Promise<EarTrainingProgress> {
    return invoke("load_ear_training_progress");
  },
  record(session: EarTrainingSessionRecord): Promise<EarTrainingProgress> {
    return invoke("record_ear_training_session", { session });
  },
  reset(): Promise<EarTrainingProgress> {
    return invoke("reset_ear_training_progress");
  },
};
