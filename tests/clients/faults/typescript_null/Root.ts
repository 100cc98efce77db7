export interface Root {
  id: number;
  closed_at?: string;
}
