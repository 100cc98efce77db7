export interface Owner {
  login: string;
}

export interface Root {
  id: string;
  name: string;
  tags: string[];
  note?: any;
  owner: Owner;
}
